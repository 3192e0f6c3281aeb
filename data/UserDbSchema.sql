-- "UserDb.mdb": the user's own annotation rules, one per characteristic value.
CREATE TABLE CharacteristicValue (
  characteristicValueId INTEGER PRIMARY KEY,
  DimensionRule TEXT
);
