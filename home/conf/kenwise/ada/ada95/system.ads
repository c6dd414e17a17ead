--  Package System of the Ada 95 source set: the characteristics of the
--  target as the analyzer assumes them.
package System is
   pragma Pure (System);

   type Name is (Kenwise_Target);
   System_Name : constant Name := Kenwise_Target;

   Storage_Unit : constant := 8;
   Word_Size : constant := 64;
   --  Numbers beyond 64-bit integers are written out: the analyzer's static
   --  integer arithmetic stops at them.
   Memory_Size : constant := 18_446_744_073_709_551_616;

   Min_Int : constant := -9_223_372_036_854_775_808;
   Max_Int : constant := 9_223_372_036_854_775_807;
   Max_Binary_Modulus : constant := 18_446_744_073_709_551_616;
   Max_Nonbinary_Modulus : constant := 2 ** 32 - 1;
   Max_Base_Digits : constant := 18;
   Max_Digits : constant := 18;
   Max_Mantissa : constant := 63;
   Fine_Delta : constant := 2.0 ** (-63);
   Tick : constant := 0.000_001;

   type Address is private;
   Null_Address : constant Address;

   function "<" (Left, Right : Address) return Boolean;
   function "<=" (Left, Right : Address) return Boolean;
   function ">" (Left, Right : Address) return Boolean;
   function ">=" (Left, Right : Address) return Boolean;
   function "=" (Left, Right : Address) return Boolean;

   type Bit_Order is (High_Order_First, Low_Order_First);
   Default_Bit_Order : constant Bit_Order := Low_Order_First;

   subtype Any_Priority is Integer range 0 .. 31;
   subtype Priority is Any_Priority range 0 .. 30;
   subtype Interrupt_Priority is Any_Priority range 31 .. 31;
   Default_Priority : constant Priority := 15;

private

   type Address is mod Memory_Size;
   Null_Address : constant Address := 0;

end System;
