-- The product database: catalogue, products, rules, attachments, page layouts, ETIM classes.
-- Text columns compare without regard to case, as the catalogue's statements expect of Jet.
-- Integer columns are INTEGER, numbers DOUBLE, texts TEXT; every id column a query filters or
-- joins on has an index, so that no statement of the program reads a whole table.

CREATE TABLE Folder (
  ID INTEGER PRIMARY KEY,
  ParentId INTEGER NOT NULL DEFAULT 0,
  Type INTEGER NOT NULL DEFAULT 0,
  Image TEXT COLLATE NOCASE,
  SmallImage TEXT COLLATE NOCASE,
  Link TEXT,  -- a decimal id; compared with MatchTable.MatchID, so it keeps the binary collation
  Url TEXT COLLATE NOCASE,
  FolderName TEXT COLLATE NOCASE,
  NameOrder INTEGER NOT NULL DEFAULT 0,
  IsNew INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Folder_ParentId ON Folder (ParentId, NameOrder);
CREATE INDEX Folder_Link ON Folder (Link);
CREATE INDEX Folder_Type ON Folder (Type);
CREATE INDEX Folder_FolderName ON Folder (FolderName);

CREATE TABLE offerItem (
  offerItemId INTEGER PRIMARY KEY,
  name TEXT COLLATE NOCASE,
  Description TEXT COLLATE NOCASE,
  OrderTemplet TEXT COLLATE NOCASE,
  ShowDimSetting TEXT COLLATE NOCASE,
  ShowDim TEXT COLLATE NOCASE,
  ShowPutCAD TEXT COLLATE NOCASE,
  ShowDimDesc TEXT COLLATE NOCASE,
  MatchImg TEXT COLLATE NOCASE,
  DimensionRule TEXT COLLATE NOCASE,
  characteristicGroupCode TEXT COLLATE NOCASE
);
CREATE INDEX offerItem_characteristicGroupCode ON offerItem (characteristicGroupCode);

CREATE TABLE Characteristic (
  characteristicId INTEGER PRIMARY KEY,
  offerItemId INTEGER NOT NULL,
  characteristicName TEXT COLLATE NOCASE,
  characteristicOrder INTEGER NOT NULL DEFAULT 0,
  multiValued INTEGER NOT NULL DEFAULT 0,
  ReadOnly INTEGER NOT NULL DEFAULT 0,
  Visable INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX Characteristic_offerItemId ON Characteristic (offerItemId, characteristicOrder);
CREATE INDEX Characteristic_characteristicName ON Characteristic (characteristicName);

CREATE TABLE CharacteristicValue (
  characteristicValueId INTEGER PRIMARY KEY,
  characteristicId INTEGER NOT NULL,
  characteristicValueName TEXT COLLATE NOCASE,
  valueCode TEXT COLLATE NOCASE,
  FindValueCode DOUBLE,
  DimensionRule TEXT COLLATE NOCASE,
  AttachWidth TEXT COLLATE NOCASE
);
CREATE INDEX CharacteristicValue_characteristicId ON CharacteristicValue (characteristicId);
CREATE INDEX CharacteristicValue_FindValueCode ON CharacteristicValue (FindValueCode);

CREATE TABLE ItemCsticValue (
  offerItemId INTEGER NOT NULL,
  characteristicValueId INTEGER NOT NULL,
  valueOrder INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ItemCsticValue_offerItemId ON ItemCsticValue (offerItemId, characteristicValueId);

CREATE TABLE CompositeCharacteristic (
  ID INTEGER NOT NULL,
  OfferItemID INTEGER NOT NULL,
  characteristicId INTEGER,
  characteristicValueId INTEGER,
  compositeCharacteristicId INTEGER,
  compositeCharacteristicValueId INTEGER
);
CREATE INDEX CompositeCharacteristic_ID ON CompositeCharacteristic (ID);
CREATE INDEX CompositeCharacteristic_OfferItemID ON CompositeCharacteristic (OfferItemID, ID);
CREATE INDEX CompositeCharacteristic_Value ON CompositeCharacteristic (characteristicValueId, ID);

CREATE TABLE CompositeCharacteristicConstituent (
  ID INTEGER PRIMARY KEY,
  ParentId INTEGER NOT NULL DEFAULT 0,
  OfferItemID INTEGER NOT NULL,
  characteristicId INTEGER,
  characteristicValueId INTEGER,
  compositeCharacteristicId INTEGER
);
CREATE INDEX CompositeCharacteristicConstituent_Condition
  ON CompositeCharacteristicConstituent (OfferItemID, characteristicId, characteristicValueId);

CREATE TABLE CompositeCharacteristicValue (
  compositeID INTEGER NOT NULL,
  characteristicValueId INTEGER NOT NULL,
  CompositeCharacteristicValueId INTEGER NOT NULL
);
CREATE INDEX CompositeCharacteristicValue_compositeID
  ON CompositeCharacteristicValue (compositeID, characteristicValueId, CompositeCharacteristicValueId);

CREATE TABLE Control (
  OfferItemID INTEGER NOT NULL,
  CtrlOrder INTEGER NOT NULL DEFAULT 0,
  ClassName TEXT,
  x INTEGER, y INTEGER, cx INTEGER, cy INTEGER,
  MoveSizeX INTEGER NOT NULL DEFAULT 0,
  MoveSizeY INTEGER NOT NULL DEFAULT 0,
  StretchSizeX INTEGER NOT NULL DEFAULT 0,
  StretchSizeY INTEGER NOT NULL DEFAULT 0,
  characteristicId INTEGER,
  multiValued INTEGER NOT NULL DEFAULT 0,
  ReadOnly INTEGER NOT NULL DEFAULT 0,
  characteristicValueId INTEGER,
  Style TEXT,
  Caption TEXT,
  resId INTEGER
);
CREATE INDEX Control_OfferItemID ON Control (OfferItemID, CtrlOrder);

CREATE TABLE Resource (
  resId INTEGER PRIMARY KEY,
  resType TEXT COLLATE NOCASE,
  resCode TEXT COLLATE NOCASE,
  resRemote TEXT COLLATE NOCASE
);

CREATE TABLE ItemAttachment (
  offerItemId INTEGER NOT NULL,
  resId INTEGER NOT NULL,
  Position TEXT,
  Descrip TEXT
);
CREATE INDEX ItemAttachment_offerItemId ON ItemAttachment (offerItemId);

CREATE TABLE CharacteristicValueAttachment (
  offerItemId INTEGER NOT NULL,
  characteristicValueId INTEGER NOT NULL,
  resId INTEGER NOT NULL,
  Position TEXT,
  Descrip TEXT
);
CREATE INDEX CharacteristicValueAttachment_Value ON CharacteristicValueAttachment (offerItemId, characteristicValueId);

CREATE TABLE MatchTable (
  MatchID INTEGER NOT NULL,
  OfferItemID INTEGER NOT NULL,
  Sequence INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX MatchTable_MatchID ON MatchTable (MatchID, Sequence);

CREATE TABLE ETIM_Resource (
  ID INTEGER PRIMARY KEY,
  CatalogName TEXT COLLATE NOCASE,
  JPG TEXT COLLATE NOCASE,
  Partnumber TEXT COLLATE NOCASE,
  Node_Id TEXT COLLATE NOCASE
);
CREATE INDEX ETIM_Resource_Partnumber ON ETIM_Resource (Partnumber);
CREATE INDEX ETIM_Resource_CatalogName ON ETIM_Resource (CatalogName, Node_Id);

CREATE TABLE ETIM_Product (
  Partnumber TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  Feature TEXT COLLATE NOCASE,
  Value TEXT COLLATE NOCASE,
  TypeOrder INTEGER NOT NULL DEFAULT 0,
  FeatureOrder INTEGER NOT NULL DEFAULT 0,
  ValueOrder INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ETIM_Product_Partnumber ON ETIM_Product (Partnumber, TypeOrder, FeatureOrder, ValueOrder);
