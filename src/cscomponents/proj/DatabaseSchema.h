/*
 * Holds the SQL that builds the coordinate system database, and the number of its layout. Zones
 * refer to a group and, where set, to a datum and a geoid; datums refer to an ellipsoid, and
 * projection parameters hang on their zone as name and value rows. Sites stand apart, each with
 * its own CSIB.
 */
#pragma once

namespace rigwell::cs {

// The layout of the coordinate system database (docs/formats/database.md). The layout version is
// kept in meta('layout'); a database of another layout is refused with both versions named.
struct DatabaseSchema {
    // The last INSERT of the SQL repeats this number as text, so the two must change together.
    // DatabaseSeeder::needsSeeding takes a file with a lower number, from 1 up, as one to rebuild.
    static constexpr int kLayoutVersion = 2;
    // IF NOT EXISTS and OR IGNORE let this run again on a filled database without touching its
    // rows. A datum is unique by name and transformation together, so one datum can have several
    // rows, one for each shift its zones use.
    static constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ellipsoids(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, semi_major REAL NOT NULL, semi_minor REAL NOT NULL);
CREATE TABLE IF NOT EXISTS datums(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, short_name TEXT NOT NULL DEFAULT '', kind INTEGER NOT NULL,
  ellipsoid_id INTEGER NOT NULL REFERENCES ellipsoids(id),
  dx REAL NOT NULL DEFAULT 0, dy REAL NOT NULL DEFAULT 0, dz REAL NOT NULL DEFAULT 0,
  rx REAL NOT NULL DEFAULT 0, ry REAL NOT NULL DEFAULT 0, rz REAL NOT NULL DEFAULT 0, ds REAL NOT NULL DEFAULT 0,
  transformation TEXT NOT NULL DEFAULT '', accuracy REAL NOT NULL DEFAULT -1, UNIQUE(name, transformation));
CREATE TABLE IF NOT EXISTS geoids(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, kind INTEGER NOT NULL, grid_file TEXT NOT NULL DEFAULT '',
  separation REAL NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS zone_groups(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS zones(
  id INTEGER PRIMARY KEY, group_id INTEGER NOT NULL REFERENCES zone_groups(id), name TEXT NOT NULL,
  short_name TEXT NOT NULL DEFAULT '', area TEXT NOT NULL DEFAULT '', code INTEGER NOT NULL DEFAULT 0,
  projection_kind INTEGER NOT NULL, datum_id INTEGER REFERENCES datums(id), geoid_id INTEGER REFERENCES geoids(id),
  shift_grid TEXT NOT NULL DEFAULT '', orientation TEXT NOT NULL DEFAULT '0 0 0 0 0 0 0',
  region_set INTEGER NOT NULL DEFAULT 0, min_lat REAL NOT NULL DEFAULT -1, max_lat REAL NOT NULL DEFAULT -1,
  min_lon REAL NOT NULL DEFAULT -1, max_lon REAL NOT NULL DEFAULT -1,
  epsg_name TEXT NOT NULL DEFAULT '', unit_name TEXT NOT NULL DEFAULT 'metre', unit_factor REAL NOT NULL DEFAULT 1,
  UNIQUE(group_id, name));
CREATE INDEX IF NOT EXISTS zones_code ON zones(code);
CREATE TABLE IF NOT EXISTS zone_parameters(
  zone_id INTEGER NOT NULL REFERENCES zones(id), name TEXT NOT NULL, value REAL NOT NULL, PRIMARY KEY(zone_id, name));
CREATE TABLE IF NOT EXISTS sites(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, short_name TEXT NOT NULL DEFAULT '', csib BLOB NOT NULL);
INSERT OR IGNORE INTO meta(key, value) VALUES('layout', '2');
)sql";
};

}  // namespace rigwell::cs
