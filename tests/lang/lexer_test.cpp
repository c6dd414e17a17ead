// The lexer of stored files over real source files of a real database:
// positions, the line index, linking to entities and references, handles.
#include "kdb/model/kdb_lexer.h"

#include "lexer_support.h"

#include <string>
#include <vector>

namespace {

using lexertest::Kind;

class LexerTest : public lexertest::DbTest {
protected:
    // Writes the file with its own entity and returns nothing; the caller
    // adds entities and references between Begin and End.
    KdbWEntity* BeginFile(const char* name, const std::string& text) {
        // The source goes to disk first, and then the file's own record is opened for writing. The
        // caller must still call kdbWriteFileEnd and End.
        Source(name, text);
        return kdbWriteFileBegin(Path(name).c_str(), nullptr, Kind("C Code File"), 5, nullptr);
    }

    // The file is found by name, so End must already have run. A nonzero link makes the lexer
    // attach entities and references to lexemes. Failures are only EXPECTs, so the caller must
    // check for a null result.
    KdbLexer* NewLexer(const char* name, int link) {
        KdbEntity* file = Find(name);
        EXPECT_NE(file, nullptr);
        KdbLexer* lexer = nullptr;
        EXPECT_EQ(kdbLexerNewDefault(file, link, &lexer), 0);
        return lexer;
    }
};

TEST_F(LexerTest, PositionsTabsAndTheLineIndex) {
    Begin();
    BeginFile("a.c", "int\tx;\n/* one\n   two */ y\n\nz\r\n");
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();

    KdbLexer* lexer = NewLexer("a.c", 0);
    ASSERT_NE(lexer, nullptr);
    EXPECT_EQ(kdbLexerLines(lexer), 5);

    std::vector<KdbLexeme*> all;
    for (KdbLexeme* l = kdbLexerFirst(lexer); l; l = kdbLexemeNext(l))
        all.push_back(l);
    ASSERT_FALSE(all.empty());
    // Exactly one end-of-file token is expected. It is the last lexeme and has empty text, and the
    // first lexeme has no previous one.
    int ends = 0;
    for (KdbLexeme* l : all)
        ends += kdbLexemeToken(l) == LEX_EOF;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(kdbLexemeToken(all.back()), LEX_EOF);
    EXPECT_STREQ(kdbLexemeText(all.back()), "");
    EXPECT_EQ(kdbLexemePrevious(all.front()), nullptr);

    // A tab at column 3 moves the next column to 8.
    KdbLexeme* x = kdbLexerLexeme(lexer, 1, 8);
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(kdbLexemeText(x), "x");
    EXPECT_EQ(kdbLexemeColumnBegin(x), 8);
    // The lexeme before x is the tab itself. "int" fills columns 0 to 2, so the tab sits at column
    // 3, and being one character its begin and end are equal.
    EXPECT_EQ(kdbLexemeColumnBegin(kdbLexemePrevious(x)), 3);
    EXPECT_EQ(kdbLexemeColumnEnd(kdbLexemePrevious(x)), 3) << "the end is the last character's start";

    // A two-line block comment: one lexeme, indexed from its second line.
    KdbLexeme* comment = kdbLexerLexeme(lexer, 2, 0);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(kdbLexemeToken(comment), LEX_COMMENT);
    EXPECT_EQ(kdbLexemeLineBegin(comment), 2);
    EXPECT_EQ(kdbLexemeLineEnd(comment), 3);
    EXPECT_EQ(kdbLexemeColumnEnd(comment), 8);
    // Any column of the comment's second line maps back to the same comment lexeme.
    EXPECT_EQ(kdbLexerLexeme(lexer, 3, 2), comment);
    KdbLexeme* y = kdbLexerLexeme(lexer, 3, 10);
    EXPECT_STREQ(kdbLexemeText(y), "y");

    // CR LF became LF: "z" and then the line feed of line 5.
    KdbLexeme* z = kdbLexerLexeme(lexer, 5, 0);
    EXPECT_STREQ(kdbLexemeText(z), "z");
    EXPECT_EQ(kdbLexemeToken(kdbLexemeNext(z)), LEX_NEWLINE);

    EXPECT_EQ(kdbLexerLexeme(lexer, 0, 0), nullptr);
    EXPECT_EQ(kdbLexerLexeme(lexer, 6, 0), nullptr);

    KdbLexeme** range = nullptr;
    EXPECT_EQ(kdbLexerLexemes(lexer, 5, 4, &range), 0);
    EXPECT_EQ(range, nullptr);
    EXPECT_EQ(kdbLexerLexemes(lexer, 1, 9, &range), 0);
    const int count = kdbLexerLexemes(lexer, 3, 4, &range);
    ASSERT_GT(count, 0);
    EXPECT_EQ(range[0], comment);
    EXPECT_EQ(range[count], nullptr);
    EXPECT_EQ(kdbLexemeLineBegin(range[count - 1]), 4);
    kdbLexerDelete(lexer);
}

TEST_F(LexerTest, LinksTheNearestNameAndIncludeStrings) {
    Begin();
    KdbWEntity* file = BeginFile("b.c", "#include \"sub/inc.h\"\nint ab;\nvoid f() { ab + ab; ab; }\n");
    KdbWEntity* inc = kdbWriteEntity("inc.h", Path("sub/inc.h").c_str(), nullptr, nullptr,
                                     Kind("C Header File"), nullptr);
    KdbWEntity* ab = kdbWriteEntity("ab", "ab", nullptr, "int", Kind("C Object Global"), nullptr);
    KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "void", Kind("C Function"), nullptr);
    kdbWriteReference(file, inc, Kind("C Include"), 1, 9, nullptr, 0);
    kdbWriteReference(file, ab, Kind("C Define"), 2, 4, nullptr, 0);
    kdbWriteReference(file, f, Kind("C Define"), 3, 5, nullptr, 0);
    // "ab + ab" spans columns 11-17; column 14 is one step nearer to the
    // end of the first name (12) than to the end of the second (17).
    kdbWriteReference(f, ab, Kind("C Use"), 3, 14, nullptr, 0);
    // Column 19 lies at distance 2 from both column ends 17 and 21: the
    // earlier name wins, so the later one stays unlinked by this reference.
    kdbWriteReference(f, ab, Kind("C Set"), 3, 19, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();

    // Link is 1 here, so lexemes carry entities and references.
    KdbLexer* lexer = NewLexer("b.c", 1);
    ASSERT_NE(lexer, nullptr);
    KdbEntity* abEntity = Find("ab");
    KdbLexeme* first = kdbLexerLexeme(lexer, 3, 11);
    KdbLexeme* second = kdbLexerLexeme(lexer, 3, 16);
    KdbLexeme* third = kdbLexerLexeme(lexer, 3, 20);
    ASSERT_STREQ(kdbLexemeText(first), "ab");
    ASSERT_STREQ(kdbLexemeText(second), "ab");
    ASSERT_STREQ(kdbLexemeText(third), "ab");
    // The Use at column 14 lands on the first name, which therefore carries the ab entity.
    EXPECT_EQ(kdbLexemeEntity(first), abEntity);
    ASSERT_NE(kdbLexemeReference(second), nullptr);
    // The Set written from f to ab is seen from ab's side, so the reference on the lexeme has the
    // kind "C Setby".
    EXPECT_EQ(kdbLexemeReference(second)->kind, Kind("C Setby"));
    // With the tie going to the second name, no reference is left for the third.
    EXPECT_EQ(kdbLexemeEntity(third), nullptr);
    EXPECT_EQ(kdbLexemeEntity(kdbLexerLexeme(lexer, 2, 4)), abEntity);
    EXPECT_EQ(kdbLexemeEntity(kdbLexerLexeme(lexer, 3, 5)), Find("f"));

    // The include string is a string token, linked to the header entity written for sub/inc.h.
    KdbLexeme* include = kdbLexerLexeme(lexer, 1, 9);
    EXPECT_EQ(kdbLexemeToken(include), LEX_STRING);
    EXPECT_EQ(kdbLexemeEntity(include), Find("inc.h"));
    kdbLexerDelete(lexer);

    // Without linking nothing is linked.
    lexer = NewLexer("b.c", 0);
    EXPECT_EQ(kdbLexemeEntity(kdbLexerLexeme(lexer, 2, 4)), nullptr);
    kdbLexerDelete(lexer);
}

TEST_F(LexerTest, PreflightStatuses) {
    Begin();
    BeginFile("c.c", "int v;\n");
    KdbWEntity* v = kdbWriteEntity("v", "v", nullptr, "int", Kind("C Object Global"), nullptr);
    (void)v;
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    // gone.c is written into the database but never put on disk, so its entity exists without a
    // file.
    kdbWriteFileBegin(Path("gone.c").c_str(), nullptr, Kind("C Code File"), 5, nullptr);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();

    // The handle is preset to a non-null value so the test can see that a failed call writes null
    // into it.
    KdbLexer* lexer = reinterpret_cast<KdbLexer*>(1);
    // A null file yields status 20 and a null handle.
    EXPECT_EQ(kdbLexerNewDefault(nullptr, 0, &lexer), 20);
    EXPECT_EQ(lexer, nullptr);
    EXPECT_EQ(kdbLexerCheck(Find("v")), 20) << "not a file";
    EXPECT_EQ(kdbLexerCheck(Find("gone.c")), 20) << "not on disk";
    EXPECT_EQ(kdbLexerCheck(Find("c.c")), 0);
    // The longer constructor fails the same way on a file that is missing from disk.
    EXPECT_EQ(kdbLexerNew(Find("gone.c"), 1, &lexer, 8, 1), 20);
    EXPECT_EQ(lexer, nullptr);

    // Null handles answer null and 0.
    EXPECT_EQ(kdbLexerFirst(nullptr), nullptr);
    EXPECT_EQ(kdbLexerLines(nullptr), 0);
    EXPECT_EQ(kdbLexemeText(nullptr), nullptr);
    kdbLexerDelete(nullptr);
}

TEST_F(LexerTest, CopiesLocksAndPendingDeletion) {
    Begin();
    BeginFile("d.c", "int v;\n");
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();

    KdbLexer* lexer = NewLexer("d.c", 0);
    ASSERT_NE(lexer, nullptr);
    // Copying returns the same handle. The delete that follows releases only the copy's hold, so
    // the lexer still answers.
    EXPECT_EQ(kdbLexerCopy(lexer), lexer);
    kdbLexerDelete(lexer);  // the copy's owner
    EXPECT_NE(kdbLexerFirst(lexer), nullptr);

    // Two locks are taken. While any lock is held, a delete is only marked pending, and a second
    // delete adds nothing. The last unlock frees the lexer and nulls the caller's pointer.
    kdbLexerLock(&lexer);
    kdbLexerLock(&lexer);
    kdbLexerDelete(lexer);  // pending
    kdbLexerDelete(lexer);  // no further effect
    EXPECT_NE(kdbLexerFirst(lexer), nullptr);
    kdbLexerUnlock(&lexer);
    // One lock still remains after the first unlock, so the pointer is left as it was.
    EXPECT_NE(lexer, nullptr);
    kdbLexerUnlock(&lexer);  // frees it
    EXPECT_EQ(lexer, nullptr);
}

// Inactive ranges may overlap, nest, run past the end or be empty: a lexeme
// is inactive exactly when some range holds the line it begins on.
TEST_F(LexerTest, InactiveRangesMarkTheLinesTheyHold) {
    // Twelve lines are built, "x1;" through "x12;", one statement on each.
    std::string text;
    for (int line = 1; line <= 12; ++line)
        text += "x" + std::to_string(line) + ";\n";
    const std::string c = Source("r.c", text);
    const std::vector<std::pair<int, int>> ranges = {{2, 4}, {3, 3}, {6, 8}, {7, 9}, {11, 40}, {5, 1}};
    Lexer* lexer = lexerNew(c.c_str(), 4, 8, 0, 0, 1);
    for (const auto& [first, last] : ranges)
        lexerAddInactive(lexer, first, last);
    // The ranges are added before lexerRun, which marks each lexeme by the line it begins on.
    lexerRun(lexer);
    int lexemes = 0;
    for (KdbLexeme* l = lexer->first; l; l = l->next, ++lexemes) {
        bool held = false;
        for (const auto& [first, last] : ranges)
            held |= l->lineBegin >= first && l->lineBegin <= last;
        EXPECT_EQ(l->inactive, held ? 1 : 0) << "line " << l->lineBegin << " '" << l->text << "'";
    }
    // Each line gives at least a name, a semicolon and a newline, so 12 lines give 36 lexemes. The
    // end token makes at least 37.
    EXPECT_GT(lexemes, 36);
    lexerDelete(lexer);
}

// The stream layer directly: filters, line limits, inactive lines, Fortran
// identifiers joined across continuation lines.
TEST_F(LexerTest, StreamFiltersLimitsAndFortranJoining) {
    const std::string c = Source("e.c", "int a = 1;\n#if 0\nint b;\n#endif\n");
    // The language values 3 and 6 both yield no lexer.
    EXPECT_EQ(lexerNew(c.c_str(), 3, 8, 0, 0, 1), nullptr) << "no lexer for the third Ada dialect";
    EXPECT_EQ(lexerNew(c.c_str(), 6, 8, 0, 0, 1), nullptr);

    Lexer* lexer = lexerNew(c.c_str(), 4, 8, 0, 0, 0);
    lexerAddInactive(lexer, 3, 3);
    // The filter answers 1 for literals, and the checks below show that those lexemes are left out
    // of the stream.
    lexerSetFilter(lexer, [](KdbLexeme* l) { return l->token == LEX_LITERAL ? 1 : 0; });
    lexerRun(lexer);
    // kept joins the text of every lexeme that is not whitespace or a newline, with "|" after
    // each, for example "int|a|=|;|".
    std::string kept;
    for (KdbLexeme* l = lexer->first; l; l = l->next)
        if (l->token != LEX_WHITESPACE && l->token != LEX_NEWLINE)
            kept += std::string(l->text) + "|";
    EXPECT_EQ(kept.find("1|"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("b|"), std::string::npos) << "inactive line dropped: " << kept;
    EXPECT_NE(kept.find("a|"), std::string::npos) << kept;
    EXPECT_NE(lexerAllocator(lexer), nullptr);
    lexerDelete(lexer);

    lexer = lexerNew(c.c_str(), 4, 8, 0, 0, 1);
    // With a limit of 3, this four-line file yields zero lines and no lexemes at all.
    lexerSetLineLimit(lexer, 3);
    lexerRun(lexer);
    EXPECT_EQ(lexer->lines, 0);
    EXPECT_EQ(lexer->first, nullptr);
    lexerDelete(lexer);

    // The '1' after five spaces stands in column 6, which in fixed form continues the previous
    // line. ABC and DEF therefore lex as one name, ABCDEF, and no separate DEF remains.
    const std::string fixed = Source("f.f", "      INTEGER ABC\n     1DEF\n      END\n");
    lexer = lexerNew(fixed.c_str(), 7, 8, 1, 72, 1);
    lexerRun(lexer);
    bool joined = false;
    for (KdbLexeme* l = lexer->first; l; l = l->next) {
        EXPECT_STRNE(l->text, "DEF");
        joined |= std::string(l->text) == "ABCDEF";
    }
    EXPECT_TRUE(joined);
    lexerDelete(lexer);

    // In free form, the trailing & and the leading & of the next line join abc and def into
    // abcdef.
    const std::string free = Source("g.f90", "integer :: abc&\n  &def\nend\n");
    lexer = lexerNew(free.c_str(), 8, 8, 0, 0, 1);
    lexerRun(lexer);
    joined = false;
    for (KdbLexeme* l = lexer->first; l; l = l->next)
        joined |= std::string(l->text) == "abcdef";
    EXPECT_TRUE(joined);
    lexerDelete(lexer);
}

}  // namespace
