-- Views the windows and the report definitions read. Stock figures come from
-- MOiGodownStock, movements from the ledger loiStockLedger; document lines are
-- the ledger lines of one document, so a document and the stock it moved can
-- never disagree.

-- Items with their description and category, as the item lookup reads them.
CREATE VIEW vwitemdescription AS
SELECT i.ItemID          AS itemid,
       i.ItemCode        AS itemcode,
       i.ItemDescription AS itemdescription,
       i.ItemCategoryID  AS itemcategoryid,
       c.CategoryName    AS categoryname,
       i.Brand           AS brand,
       i.Active          AS active
FROM aItem i
JOIN aItemCategory c ON c.ItemCategoryID = i.ItemCategoryID;

-- The bin card: every movement that counts (lines of cancelled documents left
-- out), one row per ledger line, dated by its document. Document numbers are
-- the type's prefix, "/" and the id in six digits, as the headers hold them.
CREATE VIEW vwGdnBinCard AS
SELECT l.slID         AS BinCardID,
       l.slDate       AS GDate,
       l.slGodownID   AS GodownID,
       l.slItemID     AS ItemID,
       l.slLocationID AS LocationID,
       l.slShipmentID AS ShipmentID,
       l.slTransType  AS TransType,
       t.TransName    AS TransName,
       l.slTransID    AS TransID,
       CASE WHEN l.slTransType = 'OPN' THEN t.Prefix
            ELSE t.Prefix || '/' || CASE WHEN l.slTransID < 100000 THEN substr('00000' || l.slTransID, length('' || l.slTransID))
                                          ELSE '' || l.slTransID END END AS TransNo,
       CASE WHEN l.slQty > 0 THEN l.slQty ELSE 0 END  AS QtyIn,
       CASE WHEN l.slQty < 0 THEN -l.slQty ELSE 0 END AS QtyOut,
       l.slBadQty     AS BadQty,
       l.slRate       AS Rate,
       l.slQty * l.slRate AS Value
FROM loiStockLedger l
JOIN aTransactionType t ON t.TransType = l.slTransType
WHERE l.slCancelled = 0;

-- Stock of every item a godown carries, negative stock included; items
-- without stock rows show 0. Grouped by ids only: each id is a key (the
-- godown detail row, the item, the category), so the names ride along as
-- columns of their key's row and the server never sorts case-insensitive
-- texts to group the rows, and a file reads the groups in the order of the
-- godown detail index. The item's category and active flag are grouped too,
-- though the item's key decides them: a report's filter on them then reaches
-- the items before their stock is summed on the file as on the server.
CREATE VIEW vwgodownstockitemwithnegative AS
SELECT gd.GodownID        AS godownid,
       gd.ItemID          AS itemid,
       i.ItemCode         AS itemcode,
       i.ItemDescription  AS itemdescription,
       i.ItemCategoryID   AS itemcategoryid,
       c.CategoryName     AS categoryname,
       i.Brand            AS brand,
       i.ModelNo          AS modelno,
       i.Part_Code        AS part_code,
       i.Unit             AS unit,
       i.CostPrice        AS costprice,
       i.Active           AS active,
       gd.ReorderLevel    AS reorderlevel,
       coalesce(sum(s.gsStock), 0.0)    AS stock,
       coalesce(sum(s.gsBadStock), 0.0) AS badstock,
       coalesce(sum(CASE WHEN s.gsShipmentID = 1 THEN s.gsStock END), 0.0)    AS openingstock,
       coalesce(sum(CASE WHEN s.gsShipmentID = 1 THEN s.gsBadStock END), 0.0) AS openingbadstock,
       coalesce(sum(s.gsStock * s.gsCostPrice), 0.0) AS stockvalue
FROM agodownDetail gd
JOIN aItem i ON i.ItemID = gd.ItemID
JOIN aItemCategory c ON c.ItemCategoryID = i.ItemCategoryID
LEFT JOIN MOiGodownStock s ON s.gsGodownID = gd.GodownID AND s.gsItemID = gd.ItemID
GROUP BY gd.GodownID, gd.ItemID, gd.GodownDetailID, i.ItemID, i.ItemCategoryID, i.Active, c.ItemCategoryID;

-- Items of a godown with no good stock left (zero or negative).
CREATE VIEW vwstockout AS
SELECT godownid, itemid, itemcode, itemdescription, itemcategoryid, categoryname,
       brand, unit, reorderlevel, active, stock, badstock
FROM vwgodownstockitemwithnegative
WHERE stock <= 0;

-- Stock of the items that expire, by location and shipment. stockid is the
-- stock row's own id: an item can hold two batches of one expiry day, and a
-- report can list those in one order only by something that differs.
CREATE VIEW vwExpiryItemDetails AS
SELECT s.gsGodownID       AS godownid,
       s.gsItemID         AS itemid,
       i.ItemCode         AS itemcode,
       i.ItemDescription  AS itemdescription,
       i.ItemCategoryID   AS itemCategoryID,
       c.CategoryName     AS categoryname,
       i.Brand            AS brand,
       s.gsLocationID     AS locationid,
       l.lLocationName    AS locationname,
       s.gsShipmentID     AS shipmentid,
       sh.ShipmentNo      AS shipmentno,
       s.gsExpiryDate     AS expiryDate,
       s.gsStock          AS stock,
       s.gsBadStock       AS badstock,
       s.gsStockID        AS stockid
FROM MOiGodownStock s
JOIN aItem i ON i.ItemID = s.gsItemID
JOIN aItemCategory c ON c.ItemCategoryID = i.ItemCategoryID
LEFT JOIN LOiLocation l ON l.lLocationID = s.gsLocationID
LEFT JOIN aShipment sh ON sh.ShipmentID = s.gsShipmentID
WHERE s.gsExpiryDate IS NOT NULL AND (s.gsStock <> 0 OR s.gsBadStock <> 0);

-- Serial numbers with their items: in stock ('S') and issued ('I').
-- serialnoid is the row's own id, since nothing stops one serial number from
-- coming in twice (two godowns, or again after it was issued).
CREATE VIEW vwItemSerialNo AS
SELECT n.snGodownID      AS godownid,
       n.snItemID        AS itemid,
       i.ItemCode        AS itemcode,
       i.ItemDescription AS itemdescription,
       i.ItemCategoryID  AS ItemCategoryID,
       c.CategoryName    AS categoryname,
       i.Brand           AS brand,
       i.ModelNo         AS modelno,
       n.snSerialNo      AS serialno,
       n.snStatus        AS status,
       n.snShipmentID    AS shipmentid,
       n.snLocationID    AS locationid,
       l.lLocationName   AS locationname,
       n.snReceivedDate  AS receiveddate,
       n.snIssuedDate    AS issueddate,
       n.snIssuedTo      AS issuedto,
       n.snID            AS serialnoid
FROM MOiItemSerialNo n
JOIN aItem i ON i.ItemID = n.snItemID
JOIN aItemCategory c ON c.ItemCategoryID = i.ItemCategoryID
LEFT JOIN LOiLocation l ON l.lLocationID = n.snLocationID;

-- Serial-numbered items still in the godown.
CREATE VIEW vwserialnogodownitemstock AS
SELECT * FROM vwItemSerialNo WHERE status = 'S';

-- Serial-numbered items that have left the godown.
CREATE VIEW vwserialnoitemsissuedgodownstock AS
SELECT * FROM vwItemSerialNo WHERE status = 'I';

-- Document lines: the ledger lines of each document, cancelled documents
-- included (a cancelled document still shows what it held). A line carries its
-- document's godown and date, which is how the ledger's godown and date index
-- finds the lines of one document.

CREATE VIEW LOiArrivalDetail AS
SELECT l.slID AS adArrivalDetailID, h.ahArrivalID AS adArrivalID, l.slItemID AS adItemID,
       l.slLocationID AS adLocationID, l.slShipmentID AS adShipmentID,
       l.slRefQty AS adSentQty, l.slQty AS adQty, l.slBadQty AS adBadQty, l.slRate AS adRate
FROM LOiArrivalHeader h
JOIN loiStockLedger l ON l.slGodownID = h.ahLocalGodownID AND l.slDate = h.ahArrivalDate
                     AND l.slTransType = 'GA' AND l.slTransID = h.ahArrivalID;

CREATE VIEW MEiDespatchToShopDetail AS
SELECT l.slID AS ddDespatchDetailID, h.dhDespatchID AS ddDespatchID, l.slItemID AS ddItemID,
       l.slLocationID AS ddLocationID, l.slShipmentID AS ddShipmentID,
       l.slRefQty AS ddRequestQty, -l.slQty AS ddQty, l.slRefQty2 AS ddReceivedQty, l.slRate AS ddRate
FROM MEiDespatchToShopheader h
JOIN loiStockLedger l ON l.slGodownID = h.dhGodownID AND l.slDate = h.dhDespatchDate
                     AND l.slTransType = 'DS' AND l.slTransID = h.dhDespatchID;

CREATE VIEW MEiSpecialDespatchToShopDetail AS
SELECT l.slID AS sddDespatchDetailID, h.dhDespatchID AS sddDespatchID, l.slItemID AS sddItemID,
       l.slLocationID AS sddLocationID, l.slShipmentID AS sddShipmentID,
       -l.slQty AS sddQty, l.slRate AS sddRate
FROM MEiSpecialDespatchToShopheader h
JOIN loiStockLedger l ON l.slGodownID = h.dhGodownID AND l.slDate = h.dhDespatchDate
                     AND l.slTransType = 'SD' AND l.slTransID = h.dhDespatchID;

CREATE VIEW LOiWriteOffDetail AS
SELECT l.slID AS wdWriteOffDetailID, h.whID AS wdWhID, l.slItemID AS wdItemID,
       l.slLocationID AS wdLocationID, l.slShipmentID AS wdShipmentID,
       -l.slQty AS wdQty, l.slRate AS wdRate
FROM LoiwriteoffHeader h
JOIN loiStockLedger l ON l.slGodownID = h.whGodownID AND l.slDate = h.whDate
                     AND l.slTransType IN ('SW', 'PR', 'AT', 'AI') AND l.slTransID = h.whID;

CREATE VIEW MEiGodownTransferDetail AS
SELECT l.slID AS gtdTransferDetailID, h.gthDespatchID AS gtdDespatchID, l.slItemID AS gtdItemID,
       l.slLocationID AS gtdLocationID, l.slShipmentID AS gtdShipmentID,
       -l.slQty AS gtdQty, l.slRate AS gtdRate
FROM MEiGodownTransferheader h
JOIN loiStockLedger l ON l.slGodownID = h.gthFromGodownID AND l.slDate = h.gthDespatchDate
                     AND l.slTransType = 'GT' AND l.slTransID = h.gthDespatchID;

CREATE VIEW loiStockVerificationDetail AS
SELECT l.slID AS svdVerificationDetailID, h.svhID AS svdSvhID, l.slItemID AS svdItemID,
       l.slLocationID AS svdLocationID, l.slShipmentID AS svdShipmentID,
       l.slRefQty AS svdSystemQty, l.slRefQty + l.slQty AS svdPhysicalQty, l.slQty AS svdDifference,
       l.slRate AS svdRate
FROM loiStockVerificationHeader h
JOIN loiStockLedger l ON l.slGodownID = h.svhGodownID AND l.slDate = h.svhDate
                     AND l.slTransType = 'SV' AND l.slTransID = h.svhID;

CREATE VIEW LOiDamageClearingDetail AS
SELECT l.slID AS dcdClearingDetailID, h.dchClearingID AS dcdClearingID, l.slItemID AS dcdItemID,
       l.slLocationID AS dcdLocationID, l.slShipmentID AS dcdShipmentID,
       -(l.slQty + l.slBadQty) AS dcdQty, l.slRate AS dcdRate
FROM LOiDamageClearingHeader h
JOIN loiStockLedger l ON l.slGodownID = h.dchGodownID AND l.slDate = h.dchClearingDate
                     AND l.slTransType = 'DC' AND l.slTransID = h.dchClearingID;

CREATE VIEW LoiItemSplitDetail AS
SELECT l.slID AS isdSplitDetailID, h.ishID AS isdSplitID, l.slItemID AS isdItemID,
       l.slLocationID AS isdLocationID, l.slShipmentID AS isdShipmentID,
       CASE WHEN l.slQty > 0 THEN l.slQty ELSE 0 END AS isdQtyIn,
       CASE WHEN l.slQty < 0 THEN -l.slQty ELSE 0 END AS isdQtyOut,
       l.slRate AS isdRate
FROM LoiItemSplitHeader h
JOIN loiStockLedger l ON l.slGodownID = h.ishGodownID AND l.slDate = h.ishDate
                     AND l.slTransType = 'IS' AND l.slTransID = h.ishID;

-- Arrivals from head office: what was sent against what arrived, one row
-- per arrival line (arrivaldetailid; one item can come in on several lines).
CREATE VIEW vwDespatchArrivalDiff AS
SELECT h.ahArrivalID      AS ahArrivalID,
       h.ahArrivalNo      AS ahArrivalNo,
       h.ahArrivalDate    AS ahArrivalDate,
       h.ahLocalGodownID  AS ahlocalgodownid,
       h.ahShipmentID     AS shipmentid,
       sh.ShipmentNo      AS shipmentno,
       d.adItemID         AS itemid,
       i.ItemCode         AS itemcode,
       i.ItemDescription  AS itemdescription,
       d.adSentQty        AS despatchqty,
       d.adQty + d.adBadQty AS arrivalqty,
       d.adBadQty         AS damagedqty,
       d.adQty + d.adBadQty - d.adSentQty AS difference,
       d.adArrivalDetailID AS arrivaldetailid
FROM LOiArrivalHeader h
JOIN LOiArrivalDetail d ON d.adArrivalID = h.ahArrivalID
JOIN aItem i ON i.ItemID = d.adItemID
LEFT JOIN aShipment sh ON sh.ShipmentID = h.ahShipmentID
WHERE h.ahCancelled = 0 AND h.ahArrivalType = 'H';

-- Despatches to shops: what the shop asked for, what left the godown and
-- what the shop received, one row per despatch line (despatchdetailid; one
-- item can go out on several lines, from different shipments).
CREATE VIEW vwGoodReqDespArrDtls AS
SELECT h.dhDespatchID     AS dhDespatchID,
       h.dhDespatchNo     AS dhDespatchNo,
       h.dhDespatchDate   AS dhDespatchDate,
       h.dhGodownID       AS dhGodownID,
       h.dhShopID         AS dhShopID,
       s.ShopName         AS shopname,
       d.ddItemID         AS itemid,
       i.ItemCode         AS itemcode,
       i.ItemDescription  AS itemdescription,
       d.ddRequestQty     AS requestqty,
       d.ddQty            AS despatchqty,
       d.ddReceivedQty    AS arrivalqty,
       d.ddRequestQty - d.ddQty  AS requestdespatchdiff,
       d.ddQty - d.ddReceivedQty AS despatcharrivaldiff,
       d.ddDespatchDetailID AS despatchdetailid
FROM MEiDespatchToShopheader h
JOIN MEiDespatchToShopDetail d ON d.ddDespatchID = h.dhDespatchID
JOIN aItem i ON i.ItemID = d.ddItemID
JOIN aShops s ON s.ShopID = h.dhShopID
WHERE h.dhCancelled = 0;

-- Items despatched to shops, one row per despatch line (despatchdetailid;
-- one item can go out on several lines of a despatch, from different
-- shipments).
CREATE VIEW vwdespatchtoshop AS
SELECT h.dhDespatchID     AS dhdespatchid,
       h.dhDespatchNo     AS dhdespatchno,
       h.dhDespatchDate   AS dhdespatchdate,
       h.dhGodownID       AS dhgodownid,
       h.dhShopID         AS dhshopid,
       s.ShopName         AS shopname,
       d.ddItemID         AS itemid,
       i.ItemCode         AS itemcode,
       i.ItemDescription  AS itemdescription,
       i.ItemCategoryID   AS itemcategoryid,
       i.Brand            AS brand,
       d.ddQty            AS qty,
       d.ddRate           AS rate,
       d.ddQty * d.ddRate AS value,
       d.ddDespatchDetailID AS despatchdetailid
FROM MEiDespatchToShopheader h
JOIN MEiDespatchToShopDetail d ON d.ddDespatchID = h.dhDespatchID
JOIN aItem i ON i.ItemID = d.ddItemID
JOIN aShops s ON s.ShopID = h.dhShopID
WHERE h.dhCancelled = 0;

-- Total stock verifications with their lines (one row per line, so a list of
-- verifications reads it with DISTINCT).
CREATE VIEW vwGodownTotalStockVerification AS
SELECT h.svhID             AS svhid,
       h.svhNo             AS svhno,
       h.svhDate           AS svhdate,
       h.svhGodownID       AS svhGodownId,
       h.svhVerificationBy AS svhVerificationby,
       h.svhRemarks        AS svhremarks,
       h.svhCancelled      AS svhcancelled,
       d.svdItemID         AS itemid,
       i.ItemCode          AS itemcode,
       i.ItemDescription   AS itemdescription,
       i.ItemCategoryID    AS itemcategoryid,
       d.svdSystemQty      AS systemqty,
       d.svdPhysicalQty    AS physicalqty,
       d.svdDifference     AS difference,
       d.svdRate           AS rate
FROM loiStockVerificationHeader h
LEFT JOIN loiStockVerificationDetail d ON d.svdSvhID = h.svhID
LEFT JOIN aItem i ON i.ItemID = d.svdItemID
WHERE h.svhType = 'T';

-- Rights of the local users in the suite's windows.
CREATE VIEW vwLocalUserRightsRptDtls AS
SELECT r.urID            AS rightid,
       u.userid          AS userid,
       u.username        AS username,
       u.fullname        AS fullname,
       r.urGodownID      AS godownid,
       g.GodownName      AS godownname,
       f.InterfaceId     AS interfaceid,
       f.InterfaceName   AS interfacename,
       f.ModuleCode      AS ModuleCode,
       r.urView          AS canview,
       r.urAdd           AS canadd,
       r.urEdit          AS canedit,
       r.urDelete        AS candelete,
       r.urPrint         AS canprint
FROM loiUserRights r
JOIN lousers u ON u.userid = r.urUserID
JOIN aInterface f ON f.InterfaceId = r.urInterfaceID
LEFT JOIN aGodown g ON g.GodownID = r.urGodownID;
