-- Positions by name across departments: matching imported staff by position name looks a
-- name up among all positions of the project, then checks the department by its key.
-- IF NOT EXISTS: a database built by schema.sql already has it.

CREATE INDEX IF NOT EXISTS idx_positions_name_dept ON tavro_positions (pos_name, dept_id);
