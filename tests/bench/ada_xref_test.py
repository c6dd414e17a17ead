"""The counting of the Ada benchmarks: Ada 2012 syntax, the clean subset's
closure over with clauses, the compiler's .ali cross-references against our
-xref rows, and unit recall against ctags."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../bench"))
import ada_xref  # noqa: E402


class Ada2012Syntax(unittest.TestCase):
    CASES = [
        # Ada 2012 and later
        ("package P is procedure Q with Inline; end P;", True),
        ("procedure Q (X : Integer) with Pre => X > 0;", True),
        ("X : Integer := (if A then 1 else 2);", True),
        ("X : Integer := F ((case K is when others => 1));", True),
        ("B : Boolean := (for all I in A'Range => A (I) > 0);", True),
        ("function F (X : Integer) return Integer is (X + 1);", True),
        ("X : T := [1, 2];", True),
        ("X : T := (raise Program_Error);", True),
        # Ada 95 and 2005
        ("with Ada.Text_IO; use Ada.Text_IO; package P is end P;", False),
        ("limited with Q; private with R; package P is end P;", False),
        ("generic with procedure Q; with function F return T is <>; package G is end G;", False),
        ("type T is new Parent with record X : Integer; end record;", False),
        ("type T is new Parent with private; type U is new I with null record;", False),
        ("type Color is (Red, Green); function F return Color;", False),
        ("Y : T := (Parent with Comp => 1);", False),
        ("-- procedure Q with Pre => (if A then B);\npackage P is end P;", False),
        ('S : String := "(if [x]) with Inline";', False),
        ("for Rec use record X at 0 range 0 .. 7; end record;", False),
        ("function F return Integer is begin return (1); end F;", False),
        ("C : Character := '['; D : Character := '(';", False),
    ]

    def test_cases(self):
        for text, expected in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(ada_xref.ada2012(text), expected)


class CleanSubset(unittest.TestCase):
    def test_closure_over_with_clauses_parents_and_subunits(self):
        files = {
            "a.ads": "package A is procedure Q with Inline; end A;",
            "b.ads": "with A; package B is procedure R; end B;",
            "b.adb": "package body B is procedure R is separate; end B;",
            "b-r.adb": "separate (B) procedure R is begin null; end R;",
            "c.ads": "with Missing.Unit; package C is end C;",
            "c-d.ads": "package C.D is end C.D;",
            "a-e.ads": "package A.E is end A.E;",
            # A generic child of A with a formal package: still A's child.
            "a-g.ads": "with C; generic with package F is new C.G (<>); with procedure P; package A.G is end A.G;",
            "c-h.ads": "generic type T is private; package C.H is end C.H;",
        }
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for name, text in files.items():
                paths.append(os.path.join(d, name))
                with open(paths[-1], "w") as f:
                    f.write(text)
            clean = sorted(os.path.basename(p) for p in ada_xref.ada_clean(paths))
        self.assertEqual(clean, ["c-d.ads", "c-h.ads", "c.ads"])


ALI = """V "GNAT Lib v12"
D main.adb\t\t20221201000000 0a1b2c3d main%b
D p.ads\t\t20221201000000 0a1b2c3e p%s
D system.ads\t\t20221201000000 0a1b2c3f system%s
X 1 main.adb
2U11*Main 2b11 5l5 5t9
X 2 p.ads
1K9*P 4e6 1|1w6 4r4
2U14*R 1|4s6 6s4
3V13*F{integer} 1|7r9
. 8s9
X 3 system.ads
37K9*System 1|9r4
"""


def xref_rows(rows):
    return "".join("\t".join(r) + "\n" for r in rows)


class CompilerReferences(unittest.TestCase):
    def run_resolve(self, rows, files=("main.adb", "p.ads")):
        with tempfile.TemporaryDirectory() as d:
            ali = os.path.join(d, "main.ali")
            with open(ali, "w") as f:
                f.write(ALI)
            with open(os.path.join(d, "alis"), "w") as f:
                f.write(ali + "\n")
            with open(os.path.join(d, "xref"), "w") as f:
                f.write("11\t/x/main.adb\t0\t0.5\t-\n" + xref_rows(rows))
            with open(os.path.join(d, "files"), "w") as f:
                f.write("".join("/x/%s\n" % name for name in files))
            out = os.path.join(d, "out")
            with open(out, "w") as f, contextlib.redirect_stdout(f):
                ada_xref.resolve(os.path.join(d, "alis"), os.path.join(d, "xref"), os.path.join(d, "files"))
            with open(out) as f:
                return f.read().split()

    def test_every_read_and_call_found(self):
        rows = [
            ("R", "111", "/x/main.adb:4:4", "Main", "P", "/x/p.ads:1:9", "known"),
            ("R", "128", "/x/main.adb:4:6", "Main", "P.R", "/x/p.ads:2:14", "known"),
            ("R", "128", "/x/main.adb:6:4", "Main", "P.R", "/x/p.ads:2:14", "known"),
            ("R", "128", "/x/main.adb:7:9", "Main", "P.F", "/x/p.ads:3:13", "known"),
            ("R", "128", "/x/main.adb:8:9", "Main", "P.F", "/x/p.ads:3:13", "known"),
            # A unit our own standard files declare: found by its name.
            ("R", "111", "/x/main.adb:9:4", "Main", "System", "/home/conf/system.ads:3:9", "known"),
            ("R", "171", "/x/main.adb:9:20", "Main", "X", "/x/main.adb:0:0", "unknown"),
        ]
        # r, s (continued line too) and the outside unit: 6 references; the
        # with (w), body (b) and end (l, t, e) references do not count.
        self.assertEqual(self.run_resolve(rows), ["6", "6", "100.0", "7", "6", "85.7", "85.7"])

    def test_wrong_target_or_position_is_a_miss(self):
        rows = [
            ("R", "111", "/x/main.adb:4:4", "Main", "P", "/x/p.ads:1:9", "known"),
            ("R", "128", "/x/main.adb:4:6", "Main", "P.R", "/x/p.ads:3:13", "known"),
            ("R", "128", "/x/main.adb:6:5", "Main", "P.R", "/x/p.ads:2:14", "known"),
            ("R", "128", "/x/main.adb:7:9", "Main", "P.F", "-", "known"),
            ("R", "111", "/x/main.adb:9:4", "Main", "Sys", "/home/conf/system.ads:3:9", "known"),
        ]
        self.assertEqual(self.run_resolve(rows), ["6", "1", "16.7", "5", "4", "80.0", "100.0"])

    def test_references_in_files_not_analysed_are_left_out(self):
        rows = [("R", "111", "/x/main.adb:4:4", "Main", "P", "/x/p.ads:1:9", "known")]
        self.assertEqual(self.run_resolve(rows, files=("p.ads",))[:2], ["0", "0"])


# A main whose first line is pragma Source_Reference (1, ...): the compiler
# counts its lines from the second; and a function of a generic, called in
# main through an instance.
ALI_MAPPED = """V "GNAT Lib v12"
D main.adb\t\t20221201000000 0a1b2c3d main%b 1:main.gpb
D g.ads\t\t20221201000000 0a1b2c3e g%s
X 1 main.adb
2U11*Main 2b11 8l5 8t9
X 2 g.ads
3V13*F{integer} 1|6r9 7s4
"""
MAIN = "pragma Source_Reference (1, \"main.gpb\");\n" + "\n" * 5 + "   X := F (1);\n   F (2);\n"


class InstancesAndMappedLines(unittest.TestCase):
    def run_mode(self, mode, rows):
        with tempfile.TemporaryDirectory() as d:
            for name, text in (("main.ali", ALI_MAPPED), ("main.adb", MAIN), ("g.ads", "")):
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
            with open(os.path.join(d, "alis"), "w") as f:
                f.write(os.path.join(d, "main.ali") + "\n")
            with open(os.path.join(d, "xref"), "w") as f:
                f.write(xref_rows(tuple(field.replace("/x", d) for field in r) for r in rows))
            with open(os.path.join(d, "files"), "w") as f:
                f.write("%s/main.adb\n%s/g.ads\n" % (d, d))
            out = os.path.join(d, "out")
            with open(out, "w") as f, contextlib.redirect_stdout(f):
                getattr(ada_xref, mode)(os.path.join(d, "alis"), os.path.join(d, "xref"), os.path.join(d, "files"))
            with open(out) as f:
                return f.read()

    # The calls of the instance's copy of F, at the file's own lines (the
    # compiler's 6 and 7 are the file's 7 and 8).
    CALLS = [
        ("R", "127", "/x/main.adb:7:9", "Main", "I.F", "/x/main.adb:4:4", "known"),
        ("R", "127", "/x/main.adb:8:4", "Main", "I.F", "/x/main.adb:4:4", "known"),
    ]
    COPY = [("R", "116", "/x/main.adb:4:4", "I.F", "G.F", "/x/g.ads:3:13", "known")]

    def test_a_copy_in_an_instance_stands_for_the_generic_declaration(self):
        self.assertEqual(self.run_mode("resolve", self.CALLS + self.COPY).split()[:3], ["2", "2", "100.0"])
        # Without the copy's origin the instance's F is another entity.
        self.assertEqual(self.run_mode("resolve", self.CALLS).split()[:3], ["2", "0", "0.0"])

    def test_misses_grouped_by_cause_kind_and_construct(self):
        rows = [("R", "171", "/x/main.adb:7:9", "Main", "F", "/x/main.adb:0:0", "unknown")]
        lines = self.run_mode("misses", rows).splitlines()
        self.assertEqual(lines[0].split(), ["missed", "2", "none", "1", "unknown", "1"])
        groups = sorted(line.split()[:4] for line in lines[1:])
        self.assertEqual(groups, [["1", "none", "V", "call/index"], ["1", "unknown", "V", "call/index"]])
class FixtureCheck(unittest.TestCase):
    """A fixture's expected rows against our rows: misses, known differences
    that still differ or now agree, and error rows."""
    EXPECTED = ("main.adb:4:6 s r p.ads:2:14 p.adb:3:14\n"
                "main.adb:5:11 s \"+\" p.ads:3:14\n"
                "main.adb:6:9 r x main.adb:2:4\n")

    def run_check(self, rows, differs="", errors=""):
        with tempfile.TemporaryDirectory() as d:
            for name, text in (("files", "p.ads\np.adb\nmain.adb\n"), ("expected", self.EXPECTED),
                               ("differs", differs), ("errors", errors), ("xref", xref_rows(rows))):
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                failures = ada_xref.check(d, os.path.join(d, "xref"))
            return failures, out.getvalue()

    # The call of R reaches its body, "+" is recorded at its opening quote
    # (one column before the compiler's), X at its declaration.
    AGREE = [
        ("R", "127", "/x/main.adb:4:6", "Main", "P.R", "/x/p.adb:3:14", "known"),
        ("R", "127", "/x/main.adb:5:10", "Main", 'P."+"', "/x/p.ads:3:13", "known"),
        ("R", "161", "/x/main.adb:6:9", "Main", "Main.X", "/x/main.adb:2:4", "known"),
    ]

    def test_cases(self):
        wrong_target = [self.AGREE[0], self.AGREE[1],
                        ("R", "161", "/x/main.adb:6:9", "Main", "Main.Y", "/x/main.adb:3:4", "known")]
        error = ("E", "/x/main.adb:5", "105", "+")
        cases = [
            ("all agree", self.AGREE, "", "", 0),
            ("wrong target", wrong_target, "", "", 1),
            ("known difference", wrong_target, "main.adb:6:9 r x main.adb:2:4\n", "", 0),
            ("known difference now agrees", self.AGREE, "# why\nmain.adb:6:9 r x main.adb:2:4\n", "", 1),
            ("known difference not expected", self.AGREE, "main.adb:7:1 r x main.adb:2:4\n", "", 1),
            ("error row", self.AGREE + [error], "", "", 1),
            ("known error row", self.AGREE + [error], "", "main.adb:5 105 +\n", 0),
            ("known error row gone", self.AGREE, "", "main.adb:5 105 +\n", 1),
            # Errors of files outside the fixture (our own predefined units) are not its own.
            ("error elsewhere", self.AGREE + [("E", "/home/conf/system.ads:4", "133", "X")], "", "", 0),
        ]
        for label, rows, differs, errors, failures in cases:
            with self.subTest(label):
                self.assertEqual(self.run_check(rows, differs, errors)[0], failures)


class UnitRecall(unittest.TestCase):
    def test_simple_names_without_case_per_file(self):
        with tempfile.TemporaryDirectory() as d:
            tags = os.path.join(d, "tags")
            with open(tags, "w") as f:
                f.write("/x/p.ads P\n/x/p.ads R\n/x/p.ads \"+\"\n/x/main.adb Main\n/x/main.adb Missing\n"
                        "/x/main.adb R\n")
            xref = os.path.join(d, "xref")
            with open(xref, "w") as f:
                f.write(xref_rows([
                    ("D", "/x/p.ads:1:9", "30", "p", "-", "-"),
                    ("D", "/x/p.ads:2:14", "38", "P.r", "-", "-"),
                    ("D", "/x/p.ads:3:13", "19", 'P."+"', "-", "-"),
                    ("D", "/x/main.adb:2:11", "39", "MAIN", "-", "-"),
                    # An object of the name is no subprogram.
                    ("D", "/x/main.adb:3:4", "93", "Main.Missing", "Integer", "-"),
                ]))
            out = os.path.join(d, "out")
            with open(out, "w") as f, contextlib.redirect_stdout(f):
                ada_xref.units(tags, xref)
            with open(out) as f:
                self.assertEqual(f.read().split(), ["4", "6", "66.7"])


class UnresolvedByCause(unittest.TestCase):
    def test_groups_by_construct_relation_error_and_name(self):
        source = "with Gone.Unit;\nprocedure Main is\nbegin\n   X := A'First + Gone.Unit.F (Y);\nend Main;\n"
        with tempfile.TemporaryDirectory() as d:
            main = os.path.join(d, "main.adb")
            with open(main, "w") as f:
                f.write(source)
            with open(os.path.join(d, "files"), "w") as f:
                f.write(main + "\n")
            with open(os.path.join(d, "xref"), "w") as f:
                f.write(xref_rows([
                    ("E", main + ":1", "138", "Library Unit not found - Gone.Unit; "),
                    ("E", main + ":4", "127", "(Y)"),
                    ("R", "171", main + ":4:4", "Main", "X", main + ":0:0", "unknown"),
                    ("R", "171", main + ":4:11", "Main", "first", "-", "known"),
                    ("R", "111", main + ":4:18", "Main", "Gone.Unit", main + ":0:0", "unknown"),
                    ("R", "171", main + ":4:31", "Main", "Y", main + ":0:0", "unknown"),
                    ("R", "171", main + ":4:9", "Main", "A", main + ":2:4", "known"),
                    # outside the files listed
                    ("R", "171", "/elsewhere/q.adb:1:1", "Q", "Z", "-", "unknown"),
                ]))
            out = os.path.join(d, "out")
            with open(out, "w") as f, contextlib.redirect_stdout(f):
                ada_xref.unresolved(os.path.join(d, "xref"), os.path.join(d, "files"))
            with open(out) as f:
                text = f.read()
        self.assertIn("unresolved name references: 4", text)
        for row in ["2  50.0% simple R171", "1  25.0% attribute(known,no-file) R171",
                    "1  25.0% missing-unit R111", "2  50.0% simple E127",
                    "1  25.0% missing-unit gone.unit"]:
            self.assertIn(row, text)


if __name__ == "__main__":
    unittest.main()
