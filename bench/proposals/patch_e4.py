#!/usr/bin/python3
# E4 (a statement changed, needs agreement): position-first matching with the name -> lowest id
# map worked out once instead of once per staff row
import sys
p = sys.argv[1] + '/src/placement/PlacementOps.cpp'
s = open(p).read()
start = s.index('''    RunSQL(&FDQryTemp,
           QStringLiteral("Update `tavro_salary` Set position_id = (Select Min(p.id) From `tavro_positions` p"''')
end = s.index('''    PosCount = changes();''', start)
new = '''    RunSQL(&FDQryTemp,
           QStringLiteral("Update `tavro_salary` Set position_id = m.pid From (Select p.pos_name As pname, Min(p.id) As pid From `tavro_positions` p"
                          " Inner Join `tavro_depts` d On d.id = p.dept_id Where d.project_id=") +
               id + " Group By p.pos_name) m Where `tavro_salary`.project_id=" + id + " And m.pname = `tavro_salary`.real_position",
           false);
'''
s = s[:start] + new + s[end:]
open(p, 'w').write(s)
