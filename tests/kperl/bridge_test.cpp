// Argument records, calls of package functions and class methods, and the
// object bridge between native handlers and Perl objects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kperl/kperl_arg.h"
#include "kperl/kperl_handles.h"
#include "kperl_test_support.h"

namespace {

using kperltest::ScriptTest;

// Drives the kperl bridge from native code. Arg values convert between integer, real, entity, text
// and list forms; live handles are kept in a table checked by kind; and before each BridgeTest a
// plug-in package is loaded so native code can call its functions and class methods.
// RecordingHandler plays a native ObjectHandler: a Perl method reached through Call or ClassCall
// calls back with Kenwise::Api::object, which reaches handle with its arguments converted to Arg
// records, and the results handle fills become the Perl return list. A bridge handle lives as long
// as its handler, while the Perl object keeps a copy of the number past that.
TEST(Arg, RecordsAndConversions) {
  EXPECT_EQ(Arg::Integer(-12).AsText(), std::string("-12"));
  EXPECT_EQ(Arg::Integer(-12).kind(), Arg::Kind::Integer);
  // Real text has six decimals.
  EXPECT_EQ(Arg::Real(2.5).AsText(), std::string("2.500000"));
  EXPECT_DOUBLE_EQ(Arg::Real(2.5).AsReal(), 2.5);
  EXPECT_EQ(Arg::EntityId(9).AsInt(), 9);
  EXPECT_EQ(Arg::Entity(nullptr).AsText(), std::string("0"));
  EXPECT_EQ(Arg::EntityId(12345).AsEntity(), nullptr) << "no such entity (no database)";
  EXPECT_EQ(Arg::Text(nullptr).AsText(), std::string(""));
  // Leading digits are read and the rest is ignored: "42abc" gives 42.
  EXPECT_EQ(Arg::Text("42abc").AsInt(), 42);

  // Only off and false in any letter case, and the exact text 0, are false here. no, on and 00 are
  // true, so this is not a numeric test.
  struct Case {
    const char* text;
    int boolean;
  } cases[] = {{"OFF", 0}, {"False", 0}, {"0", 0}, {"off", 0}, {"no", 1}, {"", 1}, {"on", 1}, {"00", 1}};
  for (const Case& c : cases) EXPECT_EQ(Arg::Text(c.text).AsBool(), c.boolean) << c.text;

  // Zero items with a null array make a valid list that reads as empty text.
  Arg empty = Arg::List(0, nullptr);
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.AsText(), std::string(""));
  const char* texts[] = {"a", "b", "c"};
  Arg list = Arg::List(3, texts);
  EXPECT_EQ(list.kind(), Arg::Kind::List);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.text(2), "c");
}

// Handles are numbers from a table, looked up with their kind. A wrong kind, 0 or a raw address
// finds nothing; removal answers 1 only once; and an add after a removal gets a new number, so a
// stale handle cannot reach a later object.
TEST(Handles, LiveHandlesByKind) {
  int a = 0, b = 0;
  KperlHandle ha = kperlHandleAdd(KperlHandleKind::Lexer, &a);
  KperlHandle hb = kperlHandleAdd(KperlHandleKind::Reference, &b);
  EXPECT_NE(ha, 0);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(kperlHandleFind(KperlHandleKind::Lexer, ha), &a);
  EXPECT_EQ(kperlHandleFind(KperlHandleKind::Reference, ha), nullptr) << "wrong kind";
  EXPECT_EQ(kperlHandleFind(KperlHandleKind::Lexer, 0), nullptr);
  EXPECT_EQ(kperlHandleFind(KperlHandleKind::Lexer, reinterpret_cast<KperlHandle>(&a)), nullptr)
      << "an address is not a handle";
  EXPECT_EQ(kperlHandleRemove(KperlHandleKind::Reference, ha), 0) << "wrong kind is not removed";
  EXPECT_EQ(kperlHandleRemove(KperlHandleKind::Lexer, ha), 1);
  EXPECT_EQ(kperlHandleFind(KperlHandleKind::Lexer, ha), nullptr) << "destroyed";
  EXPECT_EQ(kperlHandleRemove(KperlHandleKind::Lexer, ha), 0);
  KperlHandle again = kperlHandleAdd(KperlHandleKind::Lexer, &a);
  EXPECT_NE(again, ha) << "handles are not reused";
  // Removes the remaining handles so the test leaves none live.
  kperlHandleRemove(KperlHandleKind::Lexer, again);
  kperlHandleRemove(KperlHandleKind::Reference, hb);
}

// Bridge::Test's new records each handle it is given in @made and blesses a reference to a copy of
// it. ask calls back with one argument of each sort: an array, an entity, a scalar reference,
// plain text and its own argument. Bridge::Broken's new dies, so making its object fails.
constexpr const char* kPlugin = R"(package Bridge::Test;
our @made;
sub new {
  my ($class, $handle) = @_;
  push @made, $handle;
  my $h = $handle;
  return bless \$h, $class;
}
sub ask {
  my ($self, $x) = @_;
  return join(',', Kenwise::Api::object($self, 'obj', 'meth', [1, 2, 3], Kenwise::Ent->new(7), \'ref',
                                        'plain', $x));
}
sub hello { my ($class, @t) = @_; return "$class:" . join('+', @t); }
sub fail { die "bad\n" }
sub name { 'Plug' }
sub nothing { return undef }
sub test_entity { my ($e) = @_; return ref($e) . ':' . $e->id; }
sub text_of { return "got:$_[0]" }
sub quit { exit 4 }
sub hard_quit { CORE::exit(5) }
package Bridge::Broken;
sub new { die "no object\n" }
1;
)";

class BridgeTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string loadError;
    // kperlLoadPackage answers the name the file declares, and that name is what the later calls
    // use.
    std::optional<std::string> package = kperlLoadPackage(Script("plugin.upl", kPlugin).c_str(), &loadError);
    ASSERT_TRUE(package) << loadError;
    ASSERT_EQ(*package, "Bridge::Test");
  }
};

TEST_F(BridgeTest, PackageFunctionsAndClassMethods) {
  std::optional<std::string> result;
  Arg text = Arg::Text("x");
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "text_of", &text, &result), 0);
  EXPECT_EQ(result, "got:x");
  Arg integer = Arg::Integer(5);
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "text_of", &integer, &result), 0);
  EXPECT_EQ(result, "got:5");
  Arg entity = Arg::Entity(nullptr);
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "test_entity", &entity, &result), 0);
  // A null entity arrives blessed as Kenwise::Ent with id 0.
  EXPECT_EQ(result, "Kenwise::Ent:0") << "an entity arrives as a Kenwise::Ent object";
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "nothing", nullptr, &result), 0);
  // An undef return leaves result empty rather than holding text.
  EXPECT_FALSE(result);
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "fail", nullptr, &result), 1);
  EXPECT_FALSE(result);
  // A null result pointer is accepted; the die still makes the call answer 1.
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "fail", nullptr, nullptr), 1);
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "no_such", nullptr, nullptr), 1);
  // exit in a called function fails the call; the program goes on.
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "quit", nullptr, nullptr), 1);
  // CORE::exit also fails only the call. The next call shows the interpreter still answers.
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "hard_quit", nullptr, nullptr), 1);
  EXPECT_EQ(kperlCallFunction("Bridge::Test", "text_of", &text, &result), 0);

  std::string methodError;
  EXPECT_EQ(kperlClassMethod("Bridge::Test", "name", &methodError), "Plug");
  EXPECT_FALSE(kperlClassMethod("Bridge::Test", "fail", &methodError));
  EXPECT_EQ(methodError, "bad\n");
  EXPECT_FALSE(kperlClassMethod("Bridge::Test", "nothing", nullptr));
  // An unknown class fails with Perl's method-lookup message in methodError.
  EXPECT_FALSE(kperlClassMethod("No::Such::Class", "name", &methodError));
  EXPECT_NE(methodError.find("Can't locate object method"), std::string::npos) << methodError;
}

TEST_F(BridgeTest, LoadingFailures) {
  std::string loadError;
  // A syntax error's message names the file; a file without a package line is refused; a missing
  // file fails.
  EXPECT_FALSE(kperlLoadPackage(Script("broken.upl", "package X; sub {").c_str(), &loadError));
  EXPECT_NE(loadError.find("broken.upl"), std::string::npos) << loadError;
  EXPECT_FALSE(kperlLoadPackage(Script("none.upl", "1;").c_str(), &loadError));
  EXPECT_NE(loadError.find("declares no package"), std::string::npos) << loadError;
  EXPECT_FALSE(kperlLoadPackage((dir / "missing.upl").c_str(), &loadError));
}

// Records each callback's object and method and its Arg records, and answers two results, which
// ask joins into r1,r2.
class RecordingHandler : public ObjectHandler {
 public:
  using ObjectHandler::ObjectHandler;
  int handle(const char* object, const char* method, int count, const Arg* args,
             std::vector<std::string>* results) override {
    calls.push_back(std::string(object) + "." + method);
    records.assign(args, args + count);
    results->assign({"r1", "r2"});
    return 2;
  }
  void report(const char* error) override { reports.push_back(error); }
  std::vector<std::string> calls;
  std::vector<Arg> records;
  std::vector<std::string> reports;
};

TEST_F(BridgeTest, ObjectsCallBackThroughTheBridge) {
  // Counting from the start keeps the check true whatever bridges already exist.
  const int bridgesBefore = kperlHandleCount(KperlHandleKind::Bridge);
  {
    RecordingHandler handler("Bridge::Test");
    std::string result;
    Arg x = Arg::Text("x");
    // ask runs on the handler's object, its callback reaches handle, and the joined results come
    // back as result.
    ASSERT_EQ(handler.Call("ask", &result, &x), 0) << (handler.reports.empty() ? "" : handler.reports[0]);
    EXPECT_EQ(result, "r1,r2");
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"obj.meth"}));
    // Five records: the array becomes one List of three texts, the Kenwise::Ent an Entity with id
    // 7, the scalar reference its referent's text, then the two plain texts.
    ASSERT_EQ(handler.records.size(), 5u);
    EXPECT_EQ(handler.records[0].kind(), Arg::Kind::List);
    EXPECT_EQ(handler.records[0].count(), 3);
    EXPECT_EQ(handler.records[0].text(1), "2");
    EXPECT_EQ(handler.records[1].kind(), Arg::Kind::Entity);
    EXPECT_EQ(handler.records[1].AsInt(), 7);
    EXPECT_EQ(handler.records[2].AsText(), std::string("ref"));
    EXPECT_EQ(handler.records[3].AsText(), std::string("plain"));
    EXPECT_EQ(handler.records[4].AsText(), std::string("x"));
    EXPECT_EQ(kperlHandleCount(KperlHandleKind::Bridge), bridgesBefore + 1);

    const char* texts[] = {"a", "b"};
    // A class call passes the package name first, so hello answers "Bridge::Test:" and then the
    // joined texts.
    EXPECT_EQ(handler.ClassCall("hello", 2, texts, &result), 0);
    EXPECT_EQ(result, "Bridge::Test:a+b");
    // A die inside the method goes to report with its message, and Call answers 1.
    EXPECT_EQ(handler.Call("fail", nullptr, nullptr), 1);
    EXPECT_EQ(handler.reports, (std::vector<std::string>{"bad\n"}));
  }
  // Leaving the scope destroys the handler, and its bridge handle goes with it.
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Bridge), bridgesBefore);
  // The Perl side keeps the handle of the destroyed bridge: a call through
  // it dies with a message and touches nothing.
  EXPECT_EQ(Run("Kenwise::Api::object(\\$Bridge::Test::made[-1], 'o', 'm');"), 1);
  EXPECT_EQ(error.rfind("Kenwise::Api::object: the first argument is not the handle of a live object bridge", 0),
            0u)
      << error;
  // Text that is not a reference is refused, and so is a reference to a number that was never
  // issued.
  EXPECT_EQ(Run("Kenwise::Api::object(42, 'o', 'm');"), 1) << "not a reference";
  EXPECT_EQ(Run("my $h = 999999; Kenwise::Api::object(\\$h, 'o', 'm');"), 1) << "made up";
}

// A handler made without a package has no object: its calls answer 1 and Ref is null. With
// Bridge::Broken, new dies, its message is reported, and Ref exists but holds no object.
TEST_F(BridgeTest, HandlersWithoutAnObject) {
  RecordingHandler none;
  std::string result;
  EXPECT_EQ(none.Call("ask", &result, nullptr), 1);
  EXPECT_EQ(none.ClassCall("hello", 0, nullptr, &result), 1);
  EXPECT_EQ(none.Ref(), nullptr);

  RecordingHandler broken("Bridge::Broken");
  EXPECT_EQ(broken.Call("ask", &result, nullptr), 1);
  EXPECT_EQ(broken.reports, (std::vector<std::string>{"no object\n"}));
  ASSERT_NE(broken.Ref(), nullptr);
  EXPECT_FALSE(broken.Ref()->HasObject());
}

}  // namespace
