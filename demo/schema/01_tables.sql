-- Demo database: the tables of the suite database that the inventory reports
-- read. Dates are ISO text 'YYYY-MM-DD' (with ' HH:MM:SS' where the time of day
-- matters). Column names are spelled as the windows and report formulas use
-- them; SQLite compares names without regard to case, so "aGodown", "agodown"
-- and "AGODOWN" are one table. Secondary indexes are created after the data
-- is loaded (02_indexes.sql), views last (03_views.sql).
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
    CompanyName TEXT NOT NULL,
    CurrencyId  INTEGER NOT NULL
);

CREATE TABLE aCurrencyMaster (
    CurrencyId   INTEGER NOT NULL,
    CompanyId    INTEGER NOT NULL,
    CurrencyName TEXT NOT NULL,
    Symbol       TEXT NOT NULL,
    PRIMARY KEY (CompanyId, CurrencyId)
);

-- One selling rate per currency: the rate lookup reads the first row.
CREATE TABLE ExchangeRateDetail (
    ExchangeRateId INTEGER PRIMARY KEY,
    CompanyId      INTEGER NOT NULL,
    CurrencyId     INTEGER NOT NULL,
    RateDate       TEXT NOT NULL,
    BuyingRate     REAL NOT NULL,
    SellingRate    REAL NOT NULL
);

CREATE TABLE aDepartmentMaster (
    DepartmentId   INTEGER NOT NULL,
    CompanyId      INTEGER NOT NULL,
    DepartmentName TEXT NOT NULL,
    DepCurrencyId  INTEGER NOT NULL,
    PRIMARY KEY (CompanyId, DepartmentId)
);

CREATE TABLE aVendorMaster (
    VendorId   INTEGER PRIMARY KEY,
    CompanyId  INTEGER NOT NULL,
    VendorName TEXT NOT NULL,
    CurrencyId INTEGER NOT NULL
);

CREATE TABLE aAccountMaster (
    AccountId   INTEGER PRIMARY KEY,
    CompanyId   INTEGER NOT NULL,
    AccountName TEXT NOT NULL,
    CurrencyId  INTEGER NOT NULL
);

CREATE TABLE aCustomerMaster (
    CustomerId   INTEGER PRIMARY KEY,
    CompanyId    INTEGER NOT NULL,
    CustomerName TEXT NOT NULL,
    CurrencyId   INTEGER NOT NULL
);

-- Alias = 1 switches report names and captions to the texts of aAlias.
CREATE TABLE aPackageSettings (
    CompanyId   INTEGER PRIMARY KEY,
    PackageName TEXT NOT NULL,
    InventoryId INTEGER NOT NULL,
    Alias       INTEGER NOT NULL DEFAULT 0
);

-- 1 replaces "Shop", 2 replaces "Godown".
CREATE TABLE aAlias (
    AliasId INTEGER PRIMARY KEY,
    Alias   TEXT NOT NULL
);

CREATE TABLE adistributormaster (
    did       INTEGER PRIMARY KEY,
    dname     TEXT NOT NULL,
    CompanyId INTEGER NOT NULL
);

-- Godowns, shops and their locations --------------------------------------

CREATE TABLE aGodown (
    GodownID     INTEGER PRIMARY KEY,
    GodownCode   TEXT NOT NULL,
    GodownName   TEXT NOT NULL,
    CompanyID    INTEGER NOT NULL,
    DepartmentId INTEGER NOT NULL,
    Address      TEXT,
    Active       INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE aShops (
    ShopID       INTEGER PRIMARY KEY,
    ShopCode     TEXT NOT NULL,
    ShopName     TEXT NOT NULL,
    CompanyID    INTEGER NOT NULL,
    DepartmentId INTEGER NOT NULL
);

CREATE TABLE LOiLocation (
    lLocationID   INTEGER PRIMARY KEY,
    lLocationName TEXT NOT NULL,
    lCompanyID    INTEGER NOT NULL,
    lGodownID     INTEGER NOT NULL
);

CREATE TABLE LOsLocation (
    lLocationID   INTEGER PRIMARY KEY,
    lLocationName TEXT NOT NULL,
    lCompanyID    INTEGER NOT NULL,
    lshopID       INTEGER NOT NULL
);

-- Per-godown settings; defaultfetch names the item lookup's first fetch column.
CREATE TABLE loisettings (
    SettingID          INTEGER PRIMARY KEY,
    godownID           INTEGER NOT NULL,
    defaultfetch       TEXT,
    AllowNegativeStock INTEGER NOT NULL DEFAULT 0
);

-- Items --------------------------------------------------------------------

CREATE TABLE aItemCategory (
    ItemCategoryID          INTEGER PRIMARY KEY,
    CategoryCode            TEXT NOT NULL,
    CategoryName            TEXT NOT NULL,
    CategoryNameDescription TEXT NOT NULL,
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
    ItemCode         TEXT NOT NULL,
    ItemDescription  TEXT NOT NULL,
    ItemCategoryID   INTEGER NOT NULL,
    Brand            TEXT,
    ModelNo          TEXT,
    Part_Code        TEXT,
    Unit             TEXT NOT NULL,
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
    ShipmentNo   TEXT NOT NULL,
    ShipmentDate TEXT NOT NULL,
    Remarks      TEXT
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
    gsExpiryDate TEXT
);

-- Serial numbers of the items that carry them: 'S' in stock, 'I' issued.
CREATE TABLE MOiItemSerialNo (
    snID           INTEGER PRIMARY KEY,
    snGodownID     INTEGER NOT NULL,
    snItemID       INTEGER NOT NULL,
    snSerialNo     TEXT NOT NULL,
    snShipmentID   INTEGER NOT NULL,
    snLocationID   INTEGER,
    snStatus       TEXT NOT NULL,
    snReceivedDate TEXT NOT NULL,
    snIssuedDate   TEXT,
    snIssuedTo     TEXT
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
    slDate        TEXT NOT NULL,
    slTransType   TEXT NOT NULL,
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
    TransName   TEXT NOT NULL,
    HeaderTable TEXT,
    Prefix      TEXT NOT NULL,
    InterfaceId INTEGER
);

-- Transaction headers ------------------------------------------------------

-- Arrival type: 'H' from head office, 'G' from another godown, 'S' from a shop.
CREATE TABLE LOiArrivalHeader (
    ahArrivalID     INTEGER PRIMARY KEY,
    ahArrivalNo     TEXT NOT NULL,
    ahArrivalDate   TEXT NOT NULL,
    ahArrivalType   TEXT NOT NULL,
    ahLocalGodownID INTEGER NOT NULL,
    ahGodownID      INTEGER,
    ahShopID        INTEGER,
    ahShipmentID    INTEGER,
    ahRemarks       TEXT,
    ahCancelled     INTEGER NOT NULL DEFAULT 0,
    ahUserID        INTEGER NOT NULL
);

-- Head office issue notes that despatches to shops are made against.
CREATE TABLE ahqissuenoteheader (
    inhIssueNoteID INTEGER PRIMARY KEY,
    inhIssueNoteNo TEXT NOT NULL,
    inhIssueDate   TEXT NOT NULL,
    INHGodownID    INTEGER NOT NULL,
    inhRemarks     TEXT
);

CREATE TABLE MEiDespatchToShopheader (
    dhDespatchID  INTEGER PRIMARY KEY,
    dhDespatchNo  TEXT NOT NULL,
    dhDespatchDate TEXT NOT NULL,
    dhGodownID    INTEGER NOT NULL,
    dhShopID      INTEGER NOT NULL,
    dhIssueNoteID INTEGER,
    dhRemarks     TEXT,
    dhCancelled   INTEGER NOT NULL DEFAULT 0,
    dhUserID      INTEGER NOT NULL
);

CREATE TABLE MEiSpecialDespatchToShopheader (
    dhDespatchID   INTEGER PRIMARY KEY,
    dhDespatchNo   TEXT NOT NULL,
    dhDespatchDate TEXT NOT NULL,
    dhGodownID     INTEGER NOT NULL,
    dhShopID       INTEGER NOT NULL,
    dhRemarks      TEXT,
    dhCancelled    INTEGER NOT NULL DEFAULT 0,
    dhUserID       INTEGER NOT NULL
);

-- Write-off type: 'W' stock write-off, 'R' purchase return, 'A' asset
-- transfer, 'I' asset issue (the period summary of asset transfers reads 'I').
CREATE TABLE LoiwriteoffHeader (
    whID        INTEGER PRIMARY KEY,
    whNo        TEXT NOT NULL,
    whDate      TEXT NOT NULL,
    whType      TEXT NOT NULL,
    whGodownID  INTEGER NOT NULL,
    whUserName  TEXT,
    whVendorID  INTEGER,
    whRemarks   TEXT,
    whCancelled INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE MEiGodownTransferheader (
    gthDespatchID   INTEGER PRIMARY KEY,
    gthDespatchNo   TEXT NOT NULL,
    gthDespatchDate TEXT NOT NULL,
    gthFromGodownID INTEGER NOT NULL,
    gthToGodownID   INTEGER NOT NULL,
    gthRemarks      TEXT,
    gthCancelled    INTEGER NOT NULL DEFAULT 0,
    gthUserID       INTEGER NOT NULL
);

-- Verification type: 'P' part (some items), 'T' total (every item of the godown).
CREATE TABLE loiStockVerificationHeader (
    svhID             INTEGER PRIMARY KEY,
    svhNo             TEXT NOT NULL,
    svhDate           TEXT NOT NULL,
    svhGodownID       INTEGER NOT NULL,
    svhType           TEXT NOT NULL,
    svhVerificationBy TEXT,
    svhRemarks        TEXT,
    svhCancelled      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LOiDamageClearingHeader (
    dchClearingID     INTEGER PRIMARY KEY,
    dchClearingNo     TEXT NOT NULL,
    dchClearingDate   TEXT NOT NULL,
    dchGodownID       INTEGER NOT NULL,
    dchClearingDoneBy TEXT,
    dchRemarks        TEXT,
    dchCancelled      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LoiItemSplitHeader (
    ishID        INTEGER PRIMARY KEY,
    ishNo        TEXT NOT NULL,
    ishDate      TEXT NOT NULL,
    ishGodownID  INTEGER NOT NULL,
    ishRemarks   TEXT,
    ishCancelled INTEGER NOT NULL DEFAULT 0
);

-- Items found again after they had been written off, one row per item.
CREATE TABLE loiStockRecovery (
    srID          INTEGER PRIMARY KEY,
    srNo          TEXT NOT NULL,
    srDate        TEXT NOT NULL,
    srGodownID    INTEGER NOT NULL,
    srItemID      INTEGER NOT NULL,
    srLocationID  INTEGER NOT NULL,
    srQty         REAL NOT NULL,
    srRecoveredBy TEXT,
    srRemarks     TEXT,
    srCancelled   INTEGER NOT NULL DEFAULT 0
);

-- Users, interfaces, rights and audit -------------------------------------

CREATE TABLE lousers (
    userid      INTEGER PRIMARY KEY,
    username    TEXT NOT NULL,
    fullname    TEXT,
    godownid    INTEGER NOT NULL,
    companyid   INTEGER NOT NULL,
    designation TEXT,
    active      INTEGER NOT NULL DEFAULT 1
);

-- The suite's windows; ModuleCode 'inv' and 'invadm' are the inventory's.
CREATE TABLE aInterface (
    InterfaceId   INTEGER PRIMARY KEY,
    InterfaceName TEXT NOT NULL,
    ModuleCode    TEXT NOT NULL,
    PrefixNeeded  INTEGER NOT NULL DEFAULT 0,
    Prefix        TEXT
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
    ghUserFullName    TEXT,
    ghGodownId        INTEGER NOT NULL,
    ghInterfaceId     INTEGER NOT NULL,
    ghLoggedDateTime  TEXT NOT NULL,
    ghExitedDateTime  TEXT NOT NULL,
    ghMachineName     TEXT
);

CREATE TABLE loiUserAuditDetail (
    gdID         INTEGER PRIMARY KEY,
    gdGhID       INTEGER NOT NULL,
    gdAction     TEXT NOT NULL,
    gdDocumentNo TEXT,
    gdDateTime   TEXT NOT NULL
);

-- Report catalogue and report rights ---------------------------------------

CREATE TABLE reportcategoryheader (
    repCatId   INTEGER PRIMARY KEY,
    repCatName TEXT NOT NULL
);

CREATE TABLE reportcategorydetail (
    RepCatId      INTEGER NOT NULL,
    RepDetailId   INTEGER NOT NULL,
    RepDetailName TEXT NOT NULL,
    RepConstant   TEXT NOT NULL,
    PRIMARY KEY (RepCatId, RepDetailId)
);

CREATE TABLE areports (
    ReportID       INTEGER PRIMARY KEY,
    ReportName     TEXT NOT NULL,
    Reportconst    TEXT NOT NULL,
    ReportCatId    INTEGER NOT NULL,
    ReportDetailId INTEGER NOT NULL,
    reportactive   INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE aloreportrights (
    RightID    INTEGER PRIMARY KEY,
    reportid   INTEGER NOT NULL,
    modulecode TEXT NOT NULL,
    userid     INTEGER NOT NULL,
    Companyid  INTEGER NOT NULL
);
