--  Package Standard of the Ada 95 source set: the predefined types and
--  exceptions, read by the analyzer before any other unit.
package Standard is
   pragma Pure (Standard);

   type Boolean is (False, True);

   --  root_integer, root_real and universal_fixed, like the universal
   --  types, are the analyzer's own: it declares them when Standard opens.

   --  Integer comes first: the "**" of every integer type takes an Integer
   --  exponent. The 64-bit bounds are written out, as 2 ** 63 is beyond
   --  the analyzer's static integer arithmetic.
   type Integer is range -2 ** 31 .. 2 ** 31 - 1;
   type Short_Short_Integer is range -2 ** 7 .. 2 ** 7 - 1;
   type Short_Integer is range -2 ** 15 .. 2 ** 15 - 1;
   type Long_Integer is
      range -9_223_372_036_854_775_808 .. 9_223_372_036_854_775_807;
   type Long_Long_Integer is
      range -9_223_372_036_854_775_808 .. 9_223_372_036_854_775_807;

   subtype Natural is Integer range 0 .. Integer'Last;
   subtype Positive is Integer range 1 .. Integer'Last;

   type Short_Float is digits 6 range -16#0.FFFF_FF#E32 .. 16#0.FFFF_FF#E32;
   type Float is digits 6 range -16#0.FFFF_FF#E32 .. 16#0.FFFF_FF#E32;
   type Long_Float is digits 15
      range -16#0.FFFF_FFFF_FFFF_F8#E256 .. 16#0.FFFF_FFFF_FFFF_F8#E256;
   type Long_Long_Float is digits 18
      range -16#0.FFFF_FFFF_FFFF_FFFF#E4096 .. 16#0.FFFF_FFFF_FFFF_FFFF#E4096;

   --  The 256 characters of ISO 8859-1, in their order.
   type Character is (nul, soh, stx, etx, eot, enq, ack, bel, bs, ht, lf, vt,
      ff, cr, so, si, dle, dc1, dc2, dc3, dc4, nak, syn, etb, can, em, sub,
      esc, fs, gs, rs, us, ' ', '!', '"', '#', '$', '%', '&', ''', '(', ')',
      '*', '+', ',', '-', '.', '/', '0', '1', '2', '3', '4', '5', '6', '7',
      '8', '9', ':', ';', '<', '=', '>', '?', '@', 'A', 'B', 'C', 'D', 'E',
      'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S',
      'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\', ']', '^', '_', '`', 'a',
      'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
      'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}',
      '~', del, reserved_128, reserved_129, bph, nbh, reserved_132, nel, ssa,
      esa, hts, htj, vts, pld, plu, ri, ss2, ss3, dcs, pu1, pu2, sts, cch,
      mw, spa, epa, sos, reserved_153, sci, csi, st, osc, pm, apc, upper_160,
      upper_161, upper_162, upper_163, upper_164, upper_165, upper_166,
      upper_167, upper_168, upper_169, upper_170, upper_171, upper_172,
      upper_173, upper_174, upper_175, upper_176, upper_177, upper_178,
      upper_179, upper_180, upper_181, upper_182, upper_183, upper_184,
      upper_185, upper_186, upper_187, upper_188, upper_189, upper_190,
      upper_191, upper_192, upper_193, upper_194, upper_195, upper_196,
      upper_197, upper_198, upper_199, upper_200, upper_201, upper_202,
      upper_203, upper_204, upper_205, upper_206, upper_207, upper_208,
      upper_209, upper_210, upper_211, upper_212, upper_213, upper_214,
      upper_215, upper_216, upper_217, upper_218, upper_219, upper_220,
      upper_221, upper_222, upper_223, upper_224, upper_225, upper_226,
      upper_227, upper_228, upper_229, upper_230, upper_231, upper_232,
      upper_233, upper_234, upper_235, upper_236, upper_237, upper_238,
      upper_239, upper_240, upper_241, upper_242, upper_243, upper_244,
      upper_245, upper_246, upper_247, upper_248, upper_249, upper_250,
      upper_251, upper_252, upper_253, upper_254, upper_255);

   --  The first 256 wide characters are the characters; the last two
   --  positions close the type.
   type Wide_Character is (nul, soh, stx, etx, eot, enq, ack, bel, bs, ht,
      lf, vt, ff, cr, so, si, dle, dc1, dc2, dc3, dc4, nak, syn, etb, can,
      em, sub, esc, fs, gs, rs, us, ' ', '!', '"', '#', '$', '%', '&', ''',
      '(', ')', '*', '+', ',', '-', '.', '/', '0', '1', '2', '3', '4', '5',
      '6', '7', '8', '9', ':', ';', '<', '=', '>', '?', '@', 'A', 'B', 'C',
      'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q',
      'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\', ']', '^', '_',
      '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
      'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{',
      '|', '}', '~', del, reserved_128, reserved_129, bph, nbh, reserved_132,
      nel, ssa, esa, hts, htj, vts, pld, plu, ri, ss2, ss3, dcs, pu1, pu2,
      sts, cch, mw, spa, epa, sos, reserved_153, sci, csi, st, osc, pm, apc,
      upper_160, upper_161, upper_162, upper_163, upper_164, upper_165,
      upper_166, upper_167, upper_168, upper_169, upper_170, upper_171,
      upper_172, upper_173, upper_174, upper_175, upper_176, upper_177,
      upper_178, upper_179, upper_180, upper_181, upper_182, upper_183,
      upper_184, upper_185, upper_186, upper_187, upper_188, upper_189,
      upper_190, upper_191, upper_192, upper_193, upper_194, upper_195,
      upper_196, upper_197, upper_198, upper_199, upper_200, upper_201,
      upper_202, upper_203, upper_204, upper_205, upper_206, upper_207,
      upper_208, upper_209, upper_210, upper_211, upper_212, upper_213,
      upper_214, upper_215, upper_216, upper_217, upper_218, upper_219,
      upper_220, upper_221, upper_222, upper_223, upper_224, upper_225,
      upper_226, upper_227, upper_228, upper_229, upper_230, upper_231,
      upper_232, upper_233, upper_234, upper_235, upper_236, upper_237,
      upper_238, upper_239, upper_240, upper_241, upper_242, upper_243,
      upper_244, upper_245, upper_246, upper_247, upper_248, upper_249,
      upper_250, upper_251, upper_252, upper_253, upper_254, upper_255,
      wide_fffe, wide_ffff);

   --  Wide_Wide_Character begins with the characters as well; the last two
   --  positions close the type.
   type Wide_Wide_Character is (nul, soh, stx, etx, eot, enq, ack, bel, bs,
      ht, lf, vt, ff, cr, so, si, dle, dc1, dc2, dc3, dc4, nak, syn, etb, can,
      em, sub, esc, fs, gs, rs, us, ' ', '!', '"', '#', '$', '%', '&', ''',
      '(', ')', '*', '+', ',', '-', '.', '/', '0', '1', '2', '3', '4', '5',
      '6', '7', '8', '9', ':', ';', '<', '=', '>', '?', '@', 'A', 'B', 'C',
      'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q',
      'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\', ']', '^', '_',
      '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
      'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{',
      '|', '}', '~', del, reserved_128, reserved_129, bph, nbh, reserved_132,
      nel, ssa, esa, hts, htj, vts, pld, plu, ri, ss2, ss3, dcs, pu1, pu2,
      sts, cch, mw, spa, epa, sos, reserved_153, sci, csi, st, osc, pm, apc,
      upper_160, upper_161, upper_162, upper_163, upper_164, upper_165,
      upper_166, upper_167, upper_168, upper_169, upper_170, upper_171,
      upper_172, upper_173, upper_174, upper_175, upper_176, upper_177,
      upper_178, upper_179, upper_180, upper_181, upper_182, upper_183,
      upper_184, upper_185, upper_186, upper_187, upper_188, upper_189,
      upper_190, upper_191, upper_192, upper_193, upper_194, upper_195,
      upper_196, upper_197, upper_198, upper_199, upper_200, upper_201,
      upper_202, upper_203, upper_204, upper_205, upper_206, upper_207,
      upper_208, upper_209, upper_210, upper_211, upper_212, upper_213,
      upper_214, upper_215, upper_216, upper_217, upper_218, upper_219,
      upper_220, upper_221, upper_222, upper_223, upper_224, upper_225,
      upper_226, upper_227, upper_228, upper_229, upper_230, upper_231,
      upper_232, upper_233, upper_234, upper_235, upper_236, upper_237,
      upper_238, upper_239, upper_240, upper_241, upper_242, upper_243,
      upper_244, upper_245, upper_246, upper_247, upper_248, upper_249,
      upper_250, upper_251, upper_252, upper_253, upper_254, upper_255,
      wide_wide_7ffffffe, wide_wide_7fffffff);

   type String is array (Positive range <>) of Character;
   pragma Pack (String);
   type Wide_String is array (Positive range <>) of Wide_Character;
   pragma Pack (Wide_String);
   type Wide_Wide_String is array (Positive range <>) of Wide_Wide_Character;
   pragma Pack (Wide_Wide_String);

   --  The names of the control characters and of some graphic ones; a
   --  control character's literal is named through Standard, as the
   --  constant of the same name hides it.
   package ASCII is
      NUL : constant Character := Standard.nul;
      SOH : constant Character := Standard.soh;
      STX : constant Character := Standard.stx;
      ETX : constant Character := Standard.etx;
      EOT : constant Character := Standard.eot;
      ENQ : constant Character := Standard.enq;
      ACK : constant Character := Standard.ack;
      BEL : constant Character := Standard.bel;
      BS : constant Character := Standard.bs;
      HT : constant Character := Standard.ht;
      LF : constant Character := Standard.lf;
      VT : constant Character := Standard.vt;
      FF : constant Character := Standard.ff;
      CR : constant Character := Standard.cr;
      SO : constant Character := Standard.so;
      SI : constant Character := Standard.si;
      DLE : constant Character := Standard.dle;
      DC1 : constant Character := Standard.dc1;
      DC2 : constant Character := Standard.dc2;
      DC3 : constant Character := Standard.dc3;
      DC4 : constant Character := Standard.dc4;
      NAK : constant Character := Standard.nak;
      SYN : constant Character := Standard.syn;
      ETB : constant Character := Standard.etb;
      CAN : constant Character := Standard.can;
      EM : constant Character := Standard.em;
      SUB : constant Character := Standard.sub;
      ESC : constant Character := Standard.esc;
      FS : constant Character := Standard.fs;
      GS : constant Character := Standard.gs;
      RS : constant Character := Standard.rs;
      US : constant Character := Standard.us;
      DEL : constant Character := Standard.del;
      Exclam : constant Character := '!';
      Quotation : constant Character := '"';
      Sharp : constant Character := '#';
      Dollar : constant Character := '$';
      Percent : constant Character := '%';
      Ampersand : constant Character := '&';
      Colon : constant Character := ':';
      Semicolon : constant Character := ';';
      Query : constant Character := '?';
      At_Sign : constant Character := '@';
      L_Bracket : constant Character := '[';
      Back_Slash : constant Character := '\';
      R_Bracket : constant Character := ']';
      Circumflex : constant Character := '^';
      Underline : constant Character := '_';
      Grave : constant Character := '`';
      L_Brace : constant Character := '{';
      Bar : constant Character := '|';
      R_Brace : constant Character := '}';
      Tilde : constant Character := '~';
      LC_A : constant Character := 'a';
      LC_B : constant Character := 'b';
      LC_C : constant Character := 'c';
      LC_D : constant Character := 'd';
      LC_E : constant Character := 'e';
      LC_F : constant Character := 'f';
      LC_G : constant Character := 'g';
      LC_H : constant Character := 'h';
      LC_I : constant Character := 'i';
      LC_J : constant Character := 'j';
      LC_K : constant Character := 'k';
      LC_L : constant Character := 'l';
      LC_M : constant Character := 'm';
      LC_N : constant Character := 'n';
      LC_O : constant Character := 'o';
      LC_P : constant Character := 'p';
      LC_Q : constant Character := 'q';
      LC_R : constant Character := 'r';
      LC_S : constant Character := 's';
      LC_T : constant Character := 't';
      LC_U : constant Character := 'u';
      LC_V : constant Character := 'v';
      LC_W : constant Character := 'w';
      LC_X : constant Character := 'x';
      LC_Y : constant Character := 'y';
      LC_Z : constant Character := 'z';
   end ASCII;

   type Duration is delta 0.000_000_001
      range -9_223_372_036.854_775_808 .. 9_223_372_036.854_775_807;

   Constraint_Error : exception;
   Numeric_Error : exception renames Constraint_Error;
   Program_Error : exception;
   Storage_Error : exception;
   Tasking_Error : exception;

end Standard;
