--  Package Interfaces of the Ada 95 source set: the integer types of the
--  target's machine sizes and the shifts and rotations of the unsigned ones.
package Interfaces is
   pragma Pure (Interfaces);

   type Integer_8 is range -2 ** 7 .. 2 ** 7 - 1;
   type Integer_16 is range -2 ** 15 .. 2 ** 15 - 1;
   type Integer_32 is range -2 ** 31 .. 2 ** 31 - 1;
   type Integer_64 is
      range -9_223_372_036_854_775_808 .. 9_223_372_036_854_775_807;

   type Unsigned_8 is mod 2 ** 8;
   type Unsigned_16 is mod 2 ** 16;
   type Unsigned_32 is mod 2 ** 32;
   --  2 ** 64 is beyond the analyzer's static integer arithmetic.
   type Unsigned_64 is mod 18_446_744_073_709_551_616;

   function Shift_Left (Value : Unsigned_8; Amount : Natural)
      return Unsigned_8;
   function Shift_Right (Value : Unsigned_8; Amount : Natural)
      return Unsigned_8;
   function Shift_Right_Arithmetic (Value : Unsigned_8; Amount : Natural)
      return Unsigned_8;
   function Rotate_Left (Value : Unsigned_8; Amount : Natural)
      return Unsigned_8;
   function Rotate_Right (Value : Unsigned_8; Amount : Natural)
      return Unsigned_8;

   function Shift_Left (Value : Unsigned_16; Amount : Natural)
      return Unsigned_16;
   function Shift_Right (Value : Unsigned_16; Amount : Natural)
      return Unsigned_16;
   function Shift_Right_Arithmetic (Value : Unsigned_16; Amount : Natural)
      return Unsigned_16;
   function Rotate_Left (Value : Unsigned_16; Amount : Natural)
      return Unsigned_16;
   function Rotate_Right (Value : Unsigned_16; Amount : Natural)
      return Unsigned_16;

   function Shift_Left (Value : Unsigned_32; Amount : Natural)
      return Unsigned_32;
   function Shift_Right (Value : Unsigned_32; Amount : Natural)
      return Unsigned_32;
   function Shift_Right_Arithmetic (Value : Unsigned_32; Amount : Natural)
      return Unsigned_32;
   function Rotate_Left (Value : Unsigned_32; Amount : Natural)
      return Unsigned_32;
   function Rotate_Right (Value : Unsigned_32; Amount : Natural)
      return Unsigned_32;

   function Shift_Left (Value : Unsigned_64; Amount : Natural)
      return Unsigned_64;
   function Shift_Right (Value : Unsigned_64; Amount : Natural)
      return Unsigned_64;
   function Shift_Right_Arithmetic (Value : Unsigned_64; Amount : Natural)
      return Unsigned_64;
   function Rotate_Left (Value : Unsigned_64; Amount : Natural)
      return Unsigned_64;
   function Rotate_Right (Value : Unsigned_64; Amount : Natural)
      return Unsigned_64;

end Interfaces;
