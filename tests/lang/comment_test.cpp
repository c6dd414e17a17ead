// Comment association through the analysis writer into a real database, and
// the comments read back raw and cleaned after the database is reopened.
#include "kdb/model/kdb_comment.h"

#include "kdb/model/kdb_kind.h"
#include "lexer_support.h"

#include <string>

namespace {

using lexertest::Kind;

// Helpers that look an entity up by name and return its comments as strings that are easy to
// compare.
class CommentTest : public lexertest::DbTest {
protected:
    // Joins the raw texts with a trailing "|" each, so "" means no comment and the bars show the
    // count. When an array comes back it must also be null-terminated at texts[count].
    std::string Raw(const char* name, int style) {
        const char** texts = nullptr;
        int count = 0;
        kdbCommentRaw(Find(name), style, nullptr, &texts, &count);
        std::string all;
        for (int i = 0; i < count; ++i)
            all += std::string(texts[i]) + "|";
        EXPECT_EQ(texts ? texts[count] : nullptr, nullptr);
        return all;
    }
    // A null result is turned into "<null>" so that no comment can be told apart from a comment
    // that cleans to empty text.
    std::string Clean(const char* name, int style) {
        const char* text = kdbComment(Find(name), style, 0, nullptr);
        return text ? text : "<null>";
    }
};

TEST_F(CommentTest, CFunctionsGetTheirComments) {
    const std::string path = Source("a.c",
                                    "// file header\n"
                                    "#include <stdio.h>\n"
                                    "\n"
                                    "// hello\n"
                                    "int f(int a)\n"
                                    "{\n"
                                    "  return a;\n"
                                    "}\n"
                                    "/**\n"
                                    " * line one\n"
                                    " * line two\n"
                                    " */\n"
                                    "int g(void);\n"
                                    "// =========\n"
                                    "int h;\n"
                                    "// about k\n"
                                    "int k;\n"
                                    "int m; /* after m */\n");
    // Lexing must be on while the file is written, or no comments are collected, as the next test
    // shows.
    kdbWriteSetLexing(1);
    Begin();
    KdbWEntity* file = kdbWriteFileBegin(path.c_str(), nullptr, Kind("C Code File"), 5, nullptr);
    KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", Kind("C Function"), nullptr);
    KdbWEntity* a = kdbWriteEntity("a", "f::a", nullptr, "int", Kind("C Parameter"), f);
    KdbWEntity* g = kdbWriteEntity("g", "g", nullptr, "int", Kind("C Function"), nullptr);
    KdbWEntity* h = kdbWriteEntity("h", "h", nullptr, "int", Kind("C Object Global"), nullptr);
    KdbWEntity* k = kdbWriteEntity("k", "k", nullptr, "int", Kind("C Object Global"), nullptr);
    KdbWEntity* m = kdbWriteEntity("m", "m", nullptr, "int", Kind("C Object Global"), nullptr);
    // The line and column of each reference point into the source text above, and comments are
    // matched to entities by these positions.
    kdbWriteReference(file, f, Kind("C Define"), 5, 4, nullptr, 0);
    kdbWriteReference(f, a, Kind("C Define"), 5, 10, nullptr, 0);
    kdbWriteReference(f, a, Kind("C Use"), 7, 9, nullptr, 0);
    kdbWriteReference(file, g, Kind("C Define"), 13, 4, nullptr, 0);
    kdbWriteReference(file, h, Kind("C Define"), 15, 4, nullptr, 0);
    kdbWriteReference(file, k, Kind("C Define"), 17, 4, nullptr, 0);
    kdbWriteReference(file, m, Kind("C Define"), 18, 4, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();
    // Reopening makes the checks below read what was stored in the database.
    Reopen();

    // With style 2, f gets the line comment just above its definition; style 5 finds nothing, raw
    // or cleaned.
    EXPECT_EQ(Raw("f", 2), "// hello|");
    EXPECT_EQ(Clean("f", 2), "hello");
    EXPECT_EQ(Raw("f", 5), "") << "style 5 finds nothing";
    EXPECT_EQ(Clean("f", 5), "<null>");
    EXPECT_EQ(Clean("g", 2), "line one\nline two");
    EXPECT_EQ(Clean("h", 2), "") << "a banner cleans to the empty text";
    EXPECT_EQ(Raw("k", 2), "// about k|");
    EXPECT_EQ(Raw("m", 2), "") << "the line above holds another declaration";
    // Styles 0 and 1 both pick up the comment after m on its own line, and style 0 on the file
    // entity gives the header comment.
    EXPECT_EQ(Raw("m", 0), "/* after m */|");
    EXPECT_EQ(Raw("m", 1), "/* after m */|");
    EXPECT_EQ(Raw("a.c", 0), "// file header|");

    // The raw lookup of one file, with a kind list that admits nothing.
    KdbComment* comments = nullptr;
    int count = 0;
    // Lists the comment records of f within a.c. The single record has kind "C Definein" and
    // position before; a kind list of "c call" admits none of them, and a null file gives a null
    // array.
    kdb_cRLookup(Find("a.c"), Find("f"), nullptr, &comments, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(comments[0].kind, Kind("C Definein"));
    EXPECT_EQ(comments[0].position, KDB_COMMENT_BEFORE);
    KdbKindList* none = kdbKindListParse("c call");
    kdb_cRLookup(Find("a.c"), Find("f"), none, &comments, &count);
    EXPECT_EQ(count, 0);
    kdbKindListFree(none);
    kdb_cRLookup(nullptr, Find("f"), nullptr, &comments, &count);
    EXPECT_EQ(comments, nullptr);
}

// Nothing here enables lexing, and the comment is not found; a null entity also yields null from
// kdbComment.
TEST_F(CommentTest, NothingIsCollectedWithoutLexing) {
    const std::string path = Source("b.c", "// hello\nint f;\n");
    Begin();
    KdbWEntity* file = kdbWriteFileBegin(path.c_str(), nullptr, Kind("C Code File"), 5, nullptr);
    KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", Kind("C Object Global"), nullptr);
    kdbWriteReference(file, f, Kind("C Define"), 2, 4, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();
    EXPECT_EQ(Raw("f", 2), "");
    EXPECT_EQ(kdbComment(nullptr, 0, 0, nullptr), nullptr);
}

// The comment trailing the procedure line is found with style 1, cleaned to drop the leading "--
// ".
TEST_F(CommentTest, AdaParameterListComments) {
    const std::string path = Source("p.adb",
                                    "-- unit header\n"
                                    "procedure P (X : Integer) -- about the parameters\n"
                                    "is\n"
                                    "begin\n"
                                    "   -- inside\n"
                                    "   null;\n"
                                    "end P;\n");
    kdbWriteSetLexing(1);
    Begin();
    KdbWEntity* file = kdbWriteFileBegin(path.c_str(), nullptr, Kind("Ada File"), 2, nullptr);
    KdbWEntity* p = kdbWriteEntity("P", "P", nullptr, nullptr, Kind("Ada Procedure"), nullptr);
    kdbWriteReference(file, p, Kind("Ada Declare Body"), 2, 10, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    End();
    Reopen();

    EXPECT_EQ(Raw("P", 1), "-- about the parameters|");
    EXPECT_EQ(Clean("P", 1), "about the parameters");
    EXPECT_EQ(Raw("p.adb", 0), "-- unit header|");
}

// Cleaning strips the comment markers, one space after them and leading " * " decoration. Lines of
// only '=' or '-' become empty or are dropped, and extra indentation is kept: "//   kept" keeps
// two spaces.
TEST(CommentClean, Styles) {
    struct Case {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"// hello", "hello"},
        {"/// three slashes\n//\ttab", "three slashes\ntab"},
        {"/**\n * line one\n * line two\n */", "line one\nline two"},
        {"/* one *\n   two */", "one\ntwo"},
        {"// =========", ""},
        {"//   indented\n//   kept", "  indented\n  kept"},
        {"/*------ box ------*/", " box"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kdb_cCleanC(c.raw), c.clean) << c.raw;
    EXPECT_EQ(kdb_cCleanAda("-- about P\n--  more"), "about P\n more");
    EXPECT_EQ(kdb_cCleanAda("---------\n-- title"), "title");
}

// A table of 2 slots indexed by entity index. Index 2 lies outside it and a null table is ignored.
// BEFORE comments go in front and AFTER comments at the back, so adding "second", "first", "third"
// yields first, second, third.
TEST(CommentTable, RingOrderAndBounds) {
    KdbWCommentTable* table = kdb_cWNew(2);
    KdbWEntity record;
    record.index = 1;
    kdb_cWAdd(table, &record, 534, KDB_COMMENT_BEFORE, "second");
    kdb_cWAdd(table, &record, 534, KDB_COMMENT_BEFORE, "first");
    kdb_cWAdd(table, &record, 534, KDB_COMMENT_AFTER, "third");
    KdbWEntity outside;
    outside.index = 2;
    kdb_cWAdd(table, &outside, 534, KDB_COMMENT_AFTER, "ignored");
    kdb_cWAdd(nullptr, &record, 534, KDB_COMMENT_AFTER, "ignored");
    ASSERT_EQ(table->slots[1].size(), 3u);
    EXPECT_EQ(table->slots[1][0].text, "first");
    EXPECT_EQ(table->slots[1][2].text, "third");
    EXPECT_TRUE(table->slots[0].empty());
    kdb_cWDelete(table);
    // Deleting a null table must simply return.
    kdb_cWDelete(nullptr);
}

}  // namespace
