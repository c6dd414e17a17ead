--  Package System of the Ada 83 source set: the characteristics of the
--  target as the analyzer assumes them.
package System is

   type Name is (Kenwise_Target);
   System_Name : constant Name := Kenwise_Target;

   Storage_Unit : constant := 8;
   Word_Size : constant := 64;
   --  Numbers beyond 64-bit integers are written out: the analyzer's static
   --  integer arithmetic stops at them.
   Memory_Size : constant := 18_446_744_073_709_551_616;

   Min_Int : constant := -9_223_372_036_854_775_808;
   Max_Int : constant := 9_223_372_036_854_775_807;
   Max_Digits : constant := 18;
   Max_Mantissa : constant := 63;
   Fine_Delta : constant := 2.0 ** (-63);
   Tick : constant := 0.000_001;

   type Address is private;
   Null_Address : constant Address;

   type Bit_Order is (High_Order_First, Low_Order_First);
   Default_Bit_Order : constant Bit_Order := Low_Order_First;

   subtype Priority is Integer range 0 .. 30;
   Default_Priority : constant Priority := 15;

private

   type Address is range 0 .. Max_Int;
   Null_Address : constant Address := 0;

end System;
