INSERT INTO t VALUES ('a;b', 'it''s'); -- note
/* block */ SELECT 1;
CREATE TABLE "x;y" (a);
