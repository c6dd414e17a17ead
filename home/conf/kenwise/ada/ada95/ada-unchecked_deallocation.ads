--  Ada.Unchecked_Deallocation of the Ada 95 source set.
generic
   type Object (<>) is limited private;
   type Name is access Object;
procedure Ada.Unchecked_Deallocation (X : in out Name);
pragma Preelaborate (Ada.Unchecked_Deallocation);
