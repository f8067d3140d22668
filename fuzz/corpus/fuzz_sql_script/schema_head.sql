-- Tavro database: the whole current schema and the content of the lookup tables.
-- Runs once on a new or empty database, inside one transaction; later changes come as
-- numbered scripts in version/.

CREATE TABLE IF NOT EXISTS db_migrations (
  version    INTEGER NOT NULL UNIQUE,
  name       TEXT,
  applied_at TEXT
);

CREATE TABLE IF NOT EXISTS tavro_projects (
  id              INTEGER PRIMARY KEY AUTOINCREMENT,
  project_name    TEXT,
  version         INTEGER,
  indus_cls_id    INTEGER,
  industry_id     INTEGER,
  PE_mode         BOOLEAN,
  levels          INTEGER,
  center_level    INTEGER,
  description     TEXT,
  Hide            BOOLEAN DEFAULT 0,
  created_at      DATETIME,
  modified_at     DATETIME,
  org_class_id    INTEGER,
  org_amt_scale   REAL,
  org_staffs      INTEGER,
  org_size        INTEGER,
  start_grade     INTEGER,
  end_grade       INTEGER,
  start_grade_sal REAL,
  end_grade_sal   REAL,
  curve_model     INTEGER,
  level_ratio     REAL,
  round_type      INTEGER,
  round_digits    INTEGER,
  compute_model   INTEGER
);

CREATE TABLE IF NOT EXISTS tavro_depts (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  project_id  INTEGER,
  dept_code   TEXT,
  dept_name   TEXT,
  dept_class  TEXT
);

CREATE TABLE IF NOT EXISTS tavro_positions (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  pos_code      TEXT,
  pos_name      TEXT,
  dept_id       INTEGER,
  pos_class     TEXT,
  impact        REAL,
  contribution  REAL,
  communication REAL,
  fr