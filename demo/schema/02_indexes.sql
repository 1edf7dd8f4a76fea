-- Secondary indexes, created after the data is loaded (building an index once
-- is far cheaper than keeping it up to date row by row). They follow what the
-- statements and report formulas filter and join on: godown and date ranges of
-- the documents and the ledger, items by category, code and brand, stock by
-- godown and item.
--
-- The ledger is the one big table, so it has two indexes only: by godown and
-- date (then document, so that a document's lines are found through it: a
-- line carries its document's godown and date, see the line views), and by
-- item.

CREATE INDEX ixGodownItemCategoryCategory ON aGodownItemCategory (CategoryId);
-- Category first, then brand: the items of a category, and the brand list of
-- the report window's load read from the index alone, never the item rows.
CREATE INDEX ixItemCategoryBrand ON aItem (ItemCategoryID, Brand COLLATE BINARY);
CREATE INDEX ixItemCode ON aItem (ItemCode COLLATE BINARY);
CREATE INDEX ixItemBrand ON aItem (Brand COLLATE BINARY);
-- The godown stock report's first page reads the items category by category
-- in the report's own order (category name, then item code), which only
-- indexes in the texts' own letter-case rule (NOCASE, as quarnel's
-- connections compare) can give; quarnel builds them with that rule.
CREATE INDEX ixItemCategoryCode ON aItem (ItemCategoryID, ItemCode);
CREATE INDEX ixCategoryName ON aItemCategory (CategoryName);
CREATE UNIQUE INDEX ixGodownDetailGodownItem ON agodownDetail (GodownID, ItemID);
CREATE INDEX ixGodownDetailItem ON agodownDetail (ItemID);
CREATE INDEX ixLocationGodown ON LOiLocation (lGodownID);
CREATE INDEX ixShopLocationShop ON LOsLocation (lshopID);
CREATE INDEX ixSettingsGodown ON loisettings (godownID);

CREATE INDEX ixGodownStockGodownItem ON MOiGodownStock (gsGodownID, gsItemID);
CREATE INDEX ixGodownStockItem ON MOiGodownStock (gsItemID);
CREATE INDEX ixSerialGodownItem ON MOiItemSerialNo (snGodownID, snItemID);

CREATE INDEX ixLedgerGodownDate ON loiStockLedger (slGodownID, slDate, slTransType COLLATE BINARY, slTransID);
CREATE INDEX ixLedgerItemGodownDate ON loiStockLedger (slItemID, slGodownID, slDate);

CREATE INDEX ixArrivalGodownDate ON LOiArrivalHeader (ahLocalGodownID, ahArrivalDate);
CREATE INDEX ixArrivalDate ON LOiArrivalHeader (ahArrivalDate);
CREATE INDEX ixDespatchGodownDate ON MEiDespatchToShopheader (dhGodownID, dhDespatchDate);
CREATE INDEX ixDespatchDate ON MEiDespatchToShopheader (dhDespatchDate);
CREATE INDEX ixSpecialDespatchGodownDate ON MEiSpecialDespatchToShopheader (dhGodownID, dhDespatchDate);
CREATE INDEX ixSpecialDespatchDate ON MEiSpecialDespatchToShopheader (dhDespatchDate);
CREATE INDEX ixWriteoffGodownDate ON LoiwriteoffHeader (whGodownID, whDate);
CREATE INDEX ixWriteoffDate ON LoiwriteoffHeader (whDate);
CREATE INDEX ixTransferGodownDate ON MEiGodownTransferheader (gthFromGodownID, gthDespatchDate);
CREATE INDEX ixTransferDate ON MEiGodownTransferheader (gthDespatchDate);
CREATE INDEX ixVerificationGodownDate ON loiStockVerificationHeader (svhGodownID, svhDate);
CREATE INDEX ixVerificationDate ON loiStockVerificationHeader (svhDate);
CREATE INDEX ixClearingGodownDate ON LOiDamageClearingHeader (dchGodownID, dchClearingDate);
CREATE INDEX ixClearingDate ON LOiDamageClearingHeader (dchClearingDate);
CREATE INDEX ixSplitGodownDate ON LoiItemSplitHeader (ishGodownID, ishDate);
CREATE INDEX ixSplitDate ON LoiItemSplitHeader (ishDate);
CREATE INDEX ixRecoveryGodownDate ON loiStockRecovery (srGodownID, srDate);
CREATE INDEX ixRecoveryDate ON loiStockRecovery (srDate);

CREATE INDEX ixUsersGodown ON lousers (godownid);
CREATE INDEX ixUserRightsUser ON loiUserRights (urUserID, urInterfaceID);
CREATE INDEX ixUserAuditLogged ON loiUserAuditHeader (ghLoggedDateTime);
CREATE INDEX ixUserAuditGodown ON loiUserAuditHeader (ghGodownId, ghLoggedDateTime);
CREATE INDEX ixUserAuditDetailHeader ON loiUserAuditDetail (gdGhID);

CREATE INDEX ixReportRightsUser ON aloreportrights (userid, Companyid, modulecode);
CREATE INDEX ixReportsCategory ON areports (ReportCatId, ReportDetailId);
