-- Demo database: the tables of the suite database that the inventory reports
-- read. Dates are declared DATE, or DATETIME where the time of day matters,
-- and hold ISO text 'YYYY-MM-DD' (with ' HH:MM:SS' for a DATETIME); a reader
-- takes their values as dates, as a server's date types give them. Column names are spelled as the windows and report formulas use
-- them; SQLite compares names without regard to case, so "aGodown", "agodown"
-- and "AGODOWN" are one table. Secondary indexes are created after the data
-- is loaded (02_indexes.sql), views last (03_views.sql).
--
-- Texts that people type (names, codes, brands, remarks) are declared
-- COLLATE NOCASE, so that a comparison, a sort, a group or a DISTINCT on them
-- ignores letter case, as the suite's server does. quarnel gives NOCASE the
-- server's full rule on its own connections (Müller = MÜLLER); the sqlite3
-- shell reads the file with its own NOCASE, which folds ASCII letters only.
-- Internal keys stay plain TEXT. An index over a NOCASE column names
-- COLLATE BINARY (02_indexes.sql), so its order means the same to both.
--
-- Where two tables meet in one statement with unqualified column names (the
-- catalogue's "userid" and "Companyid", the bin card's "GDate"), only one of
-- them carries that column, so the statement stays unambiguous.

-- Generator stamp: version, seed and size, so a cached database can be checked.
CREATE TABLE demo_info (
    InfoKey   TEXT PRIMARY KEY,
    InfoValue TEXT NOT NULL
);

-- Company, currencies and exchange rates ----------------------------------

CREATE TABLE aCompanyMaster (
    CompanyId   INTEGER PRIMARY KEY,
    CompanyName TEXT COLLATE NOCASE NOT NULL,
    CurrencyId  INTEGER NOT NULL
);

CREATE TABLE aCurrencyMaster (
    CurrencyId   INTEGER NOT NULL,
    CompanyId    INTEGER NOT NULL,
    CurrencyName TEXT COLLATE NOCASE NOT NULL,
    Symbol       TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (CompanyId, CurrencyId)
);

-- One selling rate per currency: the rate lookup reads the first row.
CREATE TABLE ExchangeRateDetail (
    ExchangeRateId INTEGER PRIMARY KEY,
    CompanyId      INTEGER NOT NULL,
    CurrencyId     INTEGER NOT NULL,
    RateDate       DATE NOT NULL,
    BuyingRate     REAL NOT NULL,
    SellingRate    REAL NOT NULL
);

CREATE TABLE aDepartmentMaster (
    DepartmentId   INTEGER NOT NULL,
    CompanyId      INTEGER NOT NULL,
    DepartmentName TEXT COLLATE NOCASE NOT NULL,
    DepCurrencyId  INTEGER NOT NULL,
    PRIMARY KEY (CompanyId, DepartmentId)
);

CREATE TABLE aVendorMaster (
    VendorId   INTEGER PRIMARY KEY,
    CompanyId  INTEGER NOT NULL,
    VendorName TEXT COLLATE NOCASE NOT NULL,
    CurrencyId INTEGER NOT NULL
);

CREATE TABLE aAccountMaster (
    AccountId   INTEGER PRIMARY KEY,
    CompanyId   INTEGER NOT NULL,
    AccountName TEXT COLLATE NOCASE NOT NULL,
    CurrencyId  INTEGER NOT NULL
);

CREATE TABLE aCustomerMaster (
    CustomerId   INTEGER PRIMARY KEY,
    CompanyId    INTEGER NOT NULL,
    CustomerName TEXT COLLATE NOCASE NOT NULL,
    CurrencyId   INTEGER NOT NULL
);

-- Alias = 1 switches report names and captions to the texts of aAlias.
CREATE TABLE aPackageSettings (
    CompanyId   INTEGER PRIMARY KEY,
    PackageName TEXT COLLATE NOCASE NOT NULL,
    InventoryId INTEGER NOT NULL,
    Alias       INTEGER NOT NULL DEFAULT 0
);

-- 1 replaces "Shop", 2 replaces "Godown".
CREATE TABLE aAlias (
    AliasId INTEGER PRIMARY KEY,
    Alias   TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE adistributormaster (
    did       INTEGER PRIMARY KEY,
    dname     TEXT COLLATE NOCASE NOT NULL,
    CompanyId INTEGER NOT NULL
);

-- Godowns, shops and their locations --------------------------------------

CREATE TABLE aGodown (
    GodownID     INTEGER PRIMARY KEY,
    GodownCode   TEXT COLLATE NOCASE NOT NULL,
    GodownName   TEXT COLLATE NOCASE NOT NULL,
    CompanyID    INTEGER NOT NULL,
    DepartmentId INTEGER NOT NULL,
    Address      TEXT COLLATE NOCASE,
    Active       INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE aShops (
    ShopID       INTEGER PRIMARY KEY,
    ShopCode     TEXT COLLATE NOCASE NOT NULL,
    ShopName     TEXT COLLATE NOCASE NOT NULL,
    CompanyID    INTEGER NOT NULL,
    DepartmentId INTEGER NOT NULL
);

CREATE TABLE LOiLocation (
    lLocationID   INTEGER PRIMARY KEY,
    lLocationName TEXT COLLATE NOCASE NOT NULL,
    lCompanyID    INTEGER NOT NULL,
    lGodownID     INTEGER NOT NULL
);

CREATE TABLE LOsLocation (
    lLocationID   INTEGER PRIMARY KEY,
    lLocationName TEXT COLLATE NOCASE NOT NULL,
    lCompanyID    INTEGER NOT NULL,
    lshopID       INTEGER NOT NULL
);

-- Per-godown settings; defaultfetch names the item lookup's first fetch column.
CREATE TABLE loisettings (
    SettingID          INTEGER PRIMARY KEY,
    godownID           INTEGER NOT NULL,
    defaultfetch       TEXT COLLATE NOCASE,
    AllowNegativeStock INTEGER NOT NULL DEFAULT 0
);

-- Items --------------------------------------------------------------------

CREATE TABLE aItemCategory (
    ItemCategoryID          INTEGER PRIMARY KEY,
    CategoryCode            TEXT COLLATE NOCASE NOT NULL,
    CategoryName            TEXT COLLATE NOCASE NOT NULL,
    CategoryNameDescription TEXT COLLATE NOCASE NOT NULL,
    CompanyId               INTEGER NOT NULL,
    Active                  INTEGER NOT NULL DEFAULT 1
);

-- Which item categories a godown stocks.
CREATE TABLE aGodownItemCategory (
    GodownId   INTEGER NOT NULL,
    CategoryId INTEGER NOT NULL,
    PRIMARY KEY (GodownId, CategoryId)
);

CREATE TABLE aItem (
    ItemID           INTEGER PRIMARY KEY,
    ItemCode         TEXT COLLATE NOCASE NOT NULL,
    ItemDescription  TEXT COLLATE NOCASE NOT NULL,
    ItemCategoryID   INTEGER NOT NULL,
    Brand            TEXT COLLATE NOCASE,
    ModelNo          TEXT COLLATE NOCASE,
    Part_Code        TEXT COLLATE NOCASE,
    Unit             TEXT COLLATE NOCASE NOT NULL,
    CostPrice        REAL NOT NULL,
    SellingPrice     REAL NOT NULL,
    SerialNoRequired INTEGER NOT NULL DEFAULT 0,
    ExpiryRequired   INTEGER NOT NULL DEFAULT 0,
    Active           INTEGER NOT NULL DEFAULT 1,
    CompanyId        INTEGER NOT NULL
);

-- The items a godown carries, with their stock levels. CurrentStock is the
-- item's good stock as the postings keep it, apart from the ledger and the
-- stock by shipment: the three should always agree.
CREATE TABLE agodownDetail (
    GodownDetailID INTEGER PRIMARY KEY,
    GodownID       INTEGER NOT NULL,
    ItemID         INTEGER NOT NULL,
    ReorderLevel   REAL NOT NULL,
    MaximumLevel   REAL NOT NULL,
    LocationID     INTEGER,
    CurrentStock   REAL NOT NULL DEFAULT 0
);

-- Consignments the stock came in with; shipment 1 is the opening stock.
CREATE TABLE aShipment (
    ShipmentID   INTEGER PRIMARY KEY,
    ShipmentNo   TEXT COLLATE NOCASE NOT NULL,
    ShipmentDate DATE NOT NULL,
    Remarks      TEXT COLLATE NOCASE
);

-- Stock by godown, item, shipment and location: the sum of the ledger's
-- movements that were not cancelled. Negative where more left than came in.
CREATE TABLE MOiGodownStock (
    gsStockID    INTEGER PRIMARY KEY,
    gsGodownID   INTEGER NOT NULL,
    gsItemID     INTEGER NOT NULL,
    gsShipmentID INTEGER NOT NULL,
    gsLocationID INTEGER NOT NULL,
    gsStock      REAL NOT NULL,
    gsBadStock   REAL NOT NULL,
    gsCostPrice  REAL NOT NULL,
    gsExpiryDate DATE
);

-- Serial numbers of the items that carry them: 'S' in stock, 'I' issued.
CREATE TABLE MOiItemSerialNo (
    snID           INTEGER PRIMARY KEY,
    snGodownID     INTEGER NOT NULL,
    snItemID       INTEGER NOT NULL,
    snSerialNo     TEXT COLLATE NOCASE NOT NULL,
    snShipmentID   INTEGER NOT NULL,
    snLocationID   INTEGER,
    snStatus       TEXT COLLATE NOCASE NOT NULL,
    snReceivedDate DATE NOT NULL,
    snIssuedDate   DATE,
    snIssuedTo     TEXT COLLATE NOCASE
);

-- Every line of every stock document, and the opening stock. A line carries
-- its document's godown, date, kind and id. slQty is the
-- change in good stock (positive in, negative out), slBadQty the change in
-- damaged stock. slRefQty is the quantity on the other side of the line: sent
-- by the supplier (arrivals), requested by the shop (despatches to shops), the
-- system stock (verifications); slRefQty2 is what the shop received. Lines of
-- cancelled documents stay, flagged, and do not count towards stock.
CREATE TABLE loiStockLedger (
    slID          INTEGER PRIMARY KEY,
    slGodownID    INTEGER NOT NULL,
    slItemID      INTEGER NOT NULL,
    slLocationID  INTEGER NOT NULL,
    slShipmentID  INTEGER NOT NULL,
    slDate        DATE NOT NULL,
    slTransType   TEXT COLLATE NOCASE NOT NULL,
    slTransID     INTEGER NOT NULL,
    slQty         REAL NOT NULL,
    slBadQty      REAL NOT NULL,
    slRate        REAL NOT NULL,
    slRefQty      REAL,
    slRefQty2     REAL,
    slCancelled   INTEGER NOT NULL
);

-- The kinds of ledger lines, the header table each refers to and the prefix
-- of its document numbers.
CREATE TABLE aTransactionType (
    TransType   TEXT PRIMARY KEY,
    TransName   TEXT COLLATE NOCASE NOT NULL,
    HeaderTable TEXT COLLATE NOCASE,
    Prefix      TEXT COLLATE NOCASE NOT NULL,
    InterfaceId INTEGER
);

-- Transaction headers ------------------------------------------------------

-- Arrival type: 'H' from head office, 'G' from another godown, 'S' from a shop.
CREATE TABLE LOiArrivalHeader (
    ahArrivalID     INTEGER PRIMARY KEY,
    ahArrivalNo     TEXT COLLATE NOCASE NOT NULL,
    ahArrivalDate   DATE NOT NULL,
    ahArrivalType   TEXT COLLATE NOCASE NOT NULL,
    ahLocalGodownID INTEGER NOT NULL,
    ahGodownID      INTEGER,
    ahShopID        INTEGER,
    ahShipmentID    INTEGER,
    ahRemarks       TEXT COLLATE NOCASE,
    ahCancelled     INTEGER NOT NULL DEFAULT 0,
    ahUserID        INTEGER NOT NULL
);

-- Head office issue notes that despatches to shops are made against.
CREATE TABLE ahqissuenoteheader (
    inhIssueNoteID INTEGER PRIMARY KEY,
    inhIssueNoteNo TEXT COLLATE NOCASE NOT NULL,
    inhIssueDate   DATE NOT NULL,
    INHGodownID    INTEGER NOT NULL,
    inhRemarks     TEXT COLLATE NOCASE
);

CREATE TABLE MEiDespatchToShopheader (
    dhDespatchID  INTEGER PRIMARY KEY,
    dhDespatchNo  TEXT COLLATE NOCASE NOT NULL,
    dhDespatchDate DATE NOT NULL,
    dhGodownID    INTEGER NOT NULL,
    dhShopID      INTEGER NOT NULL,
    dhIssueNoteID INTEGER,
    dhRemarks     TEXT COLLATE NOCASE,
    dhCancelled   INTEGER NOT NULL DEFAULT 0,
    dhUserID      INTEGER NOT NULL
);

CREATE TABLE MEiSpecialDespatchToShopheader (
    dhDespatchID   INTEGER PRIMARY KEY,
    dhDespatchNo   TEXT COLLATE NOCASE NOT NULL,
    dhDespatchDate DATE NOT NULL,
    dhGodownID     INTEGER NOT NULL,
    dhShopID       INTEGER NOT NULL,
    dhRemarks      TEXT COLLATE NOCASE,
    dhCancelled    INTEGER NOT NULL DEFAULT 0,
    dhUserID       INTEGER NOT NULL
);

-- Write-off type: 'W' stock write-off, 'R' purchase return, 'A' asset
-- transfer, 'I' asset issue (the period summary of asset transfers reads 'I').
CREATE TABLE LoiwriteoffHeader (
    whID        INTEGER PRIMARY KEY,
    whNo        TEXT COLLATE NOCASE NOT NULL,
    whDate      DATE NOT NULL,
    whType      TEXT COLLATE NOCASE NOT NULL,
    whGodownID  INTEGER NOT NULL,
    whUserName  TEXT COLLATE NOCASE,
    whVendorID  INTEGER,
    whRemarks   TEXT COLLATE NOCASE,
    whCancelled INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE MEiGodownTransferheader (
    gthDespatchID   INTEGER PRIMARY KEY,
    gthDespatchNo   TEXT COLLATE NOCASE NOT NULL,
    gthDespatchDate DATE NOT NULL,
    gthFromGodownID INTEGER NOT NULL,
    gthToGodownID   INTEGER NOT NULL,
    gthRemarks      TEXT COLLATE NOCASE,
    gthCancelled    INTEGER NOT NULL DEFAULT 0,
    gthUserID       INTEGER NOT NULL
);

-- Verification type: 'P' part (some items), 'T' total (every item of the godown).
CREATE TABLE loiStockVerificationHeader (
    svhID             INTEGER PRIMARY KEY,
    svhNo             TEXT COLLATE NOCASE NOT NULL,
    svhDate           DATE NOT NULL,
    svhGodownID       INTEGER NOT NULL,
    svhType           TEXT COLLATE NOCASE NOT NULL,
    svhVerificationBy TEXT COLLATE NOCASE,
    svhRemarks        TEXT COLLATE NOCASE,
    svhCancelled      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LOiDamageClearingHeader (
    dchClearingID     INTEGER PRIMARY KEY,
    dchClearingNo     TEXT COLLATE NOCASE NOT NULL,
    dchClearingDate   DATE NOT NULL,
    dchGodownID       INTEGER NOT NULL,
    dchClearingDoneBy TEXT COLLATE NOCASE,
    dchRemarks        TEXT COLLATE NOCASE,
    dchCancelled      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LoiItemSplitHeader (
    ishID        INTEGER PRIMARY KEY,
    ishNo        TEXT COLLATE NOCASE NOT NULL,
    ishDate      DATE NOT NULL,
    ishGodownID  INTEGER NOT NULL,
    ishRemarks   TEXT COLLATE NOCASE,
    ishCancelled INTEGER NOT NULL DEFAULT 0
);

-- Items found again after they had been written off, one row per item.
CREATE TABLE loiStockRecovery (
    srID          INTEGER PRIMARY KEY,
    srNo          TEXT COLLATE NOCASE NOT NULL,
    srDate        DATE NOT NULL,
    srGodownID    INTEGER NOT NULL,
    srItemID      INTEGER NOT NULL,
    srLocationID  INTEGER NOT NULL,
    srQty         REAL NOT NULL,
    srRecoveredBy TEXT COLLATE NOCASE,
    srRemarks     TEXT COLLATE NOCASE,
    srCancelled   INTEGER NOT NULL DEFAULT 0
);

-- Users, interfaces, rights and audit -------------------------------------

CREATE TABLE lousers (
    userid      INTEGER PRIMARY KEY,
    username    TEXT COLLATE NOCASE NOT NULL,
    fullname    TEXT COLLATE NOCASE,
    godownid    INTEGER NOT NULL,
    companyid   INTEGER NOT NULL,
    designation TEXT COLLATE NOCASE,
    active      INTEGER NOT NULL DEFAULT 1
);

-- The suite's windows; ModuleCode 'inv' and 'invadm' are the inventory's.
CREATE TABLE aInterface (
    InterfaceId   INTEGER PRIMARY KEY,
    InterfaceName TEXT COLLATE NOCASE NOT NULL,
    ModuleCode    TEXT COLLATE NOCASE NOT NULL,
    PrefixNeeded  INTEGER NOT NULL DEFAULT 0,
    Prefix        TEXT COLLATE NOCASE
);

CREATE TABLE loiUserRights (
    urID          INTEGER PRIMARY KEY,
    urUserID      INTEGER NOT NULL,
    urInterfaceID INTEGER NOT NULL,
    urGodownID    INTEGER NOT NULL,
    urView        INTEGER NOT NULL,
    urAdd         INTEGER NOT NULL,
    urEdit        INTEGER NOT NULL,
    urDelete      INTEGER NOT NULL,
    urPrint       INTEGER NOT NULL
);

-- One row per session of a user in a window of the suite.
CREATE TABLE loiUserAuditHeader (
    ghID              INTEGER PRIMARY KEY,
    ghUserID          INTEGER NOT NULL,
    ghUserFullName    TEXT COLLATE NOCASE,
    ghGodownId        INTEGER NOT NULL,
    ghInterfaceId     INTEGER NOT NULL,
    ghLoggedDateTime  DATETIME NOT NULL,
    ghExitedDateTime  DATETIME NOT NULL,
    ghMachineName     TEXT COLLATE NOCASE
);

CREATE TABLE loiUserAuditDetail (
    gdID         INTEGER PRIMARY KEY,
    gdGhID       INTEGER NOT NULL,
    gdAction     TEXT COLLATE NOCASE NOT NULL,
    gdDocumentNo TEXT COLLATE NOCASE,
    gdDateTime   DATETIME NOT NULL
);

-- Report catalogue and report rights ---------------------------------------

CREATE TABLE reportcategoryheader (
    repCatId   INTEGER PRIMARY KEY,
    repCatName TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE reportcategorydetail (
    RepCatId      INTEGER NOT NULL,
    RepDetailId   INTEGER NOT NULL,
    RepDetailName TEXT COLLATE NOCASE NOT NULL,
    RepConstant   TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (RepCatId, RepDetailId)
);

CREATE TABLE areports (
    ReportID       INTEGER PRIMARY KEY,
    ReportName     TEXT COLLATE NOCASE NOT NULL,
    Reportconst    TEXT COLLATE NOCASE NOT NULL,
    ReportCatId    INTEGER NOT NULL,
    ReportDetailId INTEGER NOT NULL,
    reportactive   INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE aloreportrights (
    RightID    INTEGER PRIMARY KEY,
    reportid   INTEGER NOT NULL,
    modulecode TEXT COLLATE NOCASE NOT NULL,
    userid     INTEGER NOT NULL,
    Companyid  INTEGER NOT NULL
);
