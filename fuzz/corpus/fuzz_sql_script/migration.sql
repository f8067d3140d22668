-- Indexes for the lookups the program runs most: the evaluation tables by type and keys,
-- departments and positions by name (matching of imported staff), staff rows of a
-- project in id order (placement), and the salary standard by grade and step.
-- IF NOT EXISTS: a database built by schema.sql already has them.

CREATE INDEX IF NOT EXISTS idx_base_data_type_keys ON tavro_base_data (data_type, data_1, data_2, data_3);
CREATE INDEX IF NOT EXISTS idx_depts_project_name ON tavro_depts (project_id, dept_name);
CREATE INDEX IF NOT EXISTS idx_positions_dept_name ON tavro_positions (dept_id, pos_name);
CREATE INDEX IF NOT EXISTS idx_salary_project_id ON tavro_salary (project_id, id);
CREATE INDEX IF NOT EXISTS idx_salarystd_project_grade_level ON tavro_salarystd (project_id, sal_grade, sal_level);
