# ada_analyze -xref over tasks, protected units and entries: a task type
# completing an incomplete type, a task body subunit joined to its spec and
# tied to its stub, entry bodies completing their entries, and the regions
# that refuse a unit (a protected body inside a task body). Then generics:
# formal objects, instantiations of a package that is not generic or of a
# generic of another kind, an instance of a generic inside itself, a generic
# named through an instance of its enclosing generic, and a generic child
# unit whose parent is missing.
set -u
analyze=$1
source "$(dirname "${BASH_SOURCE[0]}")/ada_analyze_common.sh"

cat > host.ads <<'ADA'
package Host is
   type Worker;
   task type Worker is
      entry Start (N : Integer);
   end Worker;
   task T is
      entry Go;
   end T;
   protected type Buffer is
      entry Put;
   end Buffer;
end Host;
ADA
cat > host.adb <<'ADA'
package body Host is
   task body Worker is
      protected body Inner is
      end Inner;
   begin
      accept Start (N : Integer);
   end Worker;
   task body T is separate;
   protected body Buffer is
      entry Put when True is
      begin
         null;
      end Put;
   end Buffer;
end Host;
ADA
cat > host-t.adb <<'ADA'
separate (Host)
task body T is
begin
   accept Go;
end T;
ADA

cat > g.ads <<'ADA'
generic
   Y, Z : Integer;
package G is
   package Again is new G (1, 2);
end G;
ADA
cat > gp.ads <<'ADA'
generic
   N : Integer;
procedure GP;
ADA
printf 'package NP is\nend NP;\n' > np.ads
cat > o.ads <<'ADA'
generic
package O is
   generic
   package Inner is
   end Inner;
end O;
ADA
cat > use_it.ads <<'ADA'
with G, GP, NP, O;
package Use_It is
   package I is new G (1, 2);
   package Bad1 is new NP;
   package Bad2 is new GP;
   package I1 is new O;
   package I2 is new I1.Inner;
end Use_It;
ADA
printf 'generic\npackage Gone.Q is\nend Gone.Q;\n' > gone-q.ads

"$analyze" t.kda -create -xref host.ads host.adb host-t.adb g.ads gp.ads np.ads o.ads use_it.ads gone-q.ads \
  > out.txt 2> err.txt
check_run $? err.txt

expect D "$w/host.ads:3:14" 54 Host.Worker - -
expect D "$w/host.ads:2:9" 71 Host.Worker - -
expect R 108 "$w/host.ads:0:0" Host.Worker Host.Worker "$w/host.ads:2:9" known
expect D "$w/host.ads:6:9" 50 Host.T - -
expect D "$w/host.ads:7:13" 7 Host.T.Go - -
expect D "$w/host.ads:9:19" 46 Host.Buffer - -
expect D "$w/host.adb:2:14" 55 Host.Worker - -
expect R 148 "$w/host.adb:0:0" Host.Worker Host.Worker "$w/host.ads:3:14" known
expect E "$w/host.adb:3" 124 ""
expect R 148 "$w/host.adb:0:0" Host.Buffer Host.Buffer "$w/host.ads:9:19" known
expect D "$w/host.adb:10:13" 8 Host.Buffer.Put - -
expect R 148 "$w/host.adb:0:0" Host.Buffer.Put Host.Buffer.Put "$w/host.ads:10:13" known
expect R 148 "$w/host-t.adb:0:0" Host.T Host.T "$w/host.ads:6:9" known
expect R 102 "$w/host-t.adb:0:0" Host.T Host.T "$w/host.adb:8:14" known
expect R 145 "$w/host-t.adb:1:11" Host.T Host "$w/host.adb:1:14" known
expect D "$w/g.ads:2:4" 34 G.Y " Integer" -
expect D "$w/g.ads:2:7" 34 G.Z " Integer" -
expect E "$w/g.ads:4" 163 G
expect E "$w/use_it.ads:4" 163 NP
expect E "$w/use_it.ads:5" 164 GP
expect R 118 "$w/use_it.ads:3:21" Use_It.I G "$w/g.ads:3:9" known
expect R 118 "$w/use_it.ads:6:22" Use_It.I1 O "$w/o.ads:2:9" known
expect R 118 "$w/use_it.ads:7:25" Use_It.I2 O.Inner "$w/o.ads:4:12" known
expect E "$w/gone-q.ads:1" 161 Gone
expect D "$w/gone-q.ads:2:14" 30 Gone.Q - -

end_checks
