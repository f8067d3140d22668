#!/usr/bin/python3
# E2: the engine configured for one thread, without memory statistics
import sys
p = sys.argv[1] + '/src/core/Connection.cpp'
s = open(p).read()
old = """void TConnection::Open(const QString& fileName) {
  Close();"""
assert s.count(old) == 1
s = s.replace(old, old + """
  // before the engine starts: no memory statistics (a mutex and bookkeeping on every
  // allocation) and no mutex per connection (the program uses its connection from one thread)
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    return true;
  }();
  (void)configured;""")
open(p, 'w').write(s)
