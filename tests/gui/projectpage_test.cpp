// The project page on real databases and a real option file: the recent
// list, opening, creating and closing projects, and the colour tables.
#include <unistd.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "gui/pages/projectpage.h"
#include "lang/proj/lang_c_proj.h"
#include "page_host.h"
#include "project_db.h"

namespace {

class ProjectPageTest : public ProjectDb {
 protected:
  void TearDown() override {
    closeHost();
    ProjectDb::TearDown();
  }

  // A new project database at dir/name, closed again.
  std::string makeDb(const std::string& name) {
    const std::string path = dir / name;
    EXPECT_EQ(cProjCreate(path.c_str()), 0);
    kdbDbClose();
    return path;
  }

  // The page on the option file of the text.
  ProjectPage* page(const std::string& iniText = "") {
    host = new PageHostFrame(optionFile(iniText).release());
    return host->projectPage;
  }
  // Destroys the pages: the open project is closed, the option file written.
  void closeHost() {
    if (!host) return;
    host->Destroy();
    host = nullptr;
    deleteClosedWindows();
  }

  static std::vector<std::string> listed(const ProjectPage* p) {
    std::vector<std::string> items;
    for (unsigned i = 0; i < p->RecentList()->GetCount(); ++i) items.push_back(p->RecentList()->GetString(i).utf8_string());
    return items;
  }
  static std::string label(const ProjectPage* p) { return p->SelectionLabel()->GetLabel().utf8_string(); }
  static std::string tocHeader() {
    const char* value = nullptr;
    return cProjGetZpTocHeader(&value) == 0 && value ? value : "";
  }

  PageServices services;
  PageHostFrame* host = nullptr;
};

}  // namespace

TEST_F(ProjectPageTest, RecentListIsReadUpToTheFirstGapAndWrittenBackNewestFirst) {
  const std::string a = makeDb("a.kdc"), b = makeDb("b.kdc"), d = makeDb("d.kdc");
  const std::string gone = dir / "gone.kdc";
  // Keys 0, 1 and 3: key 2 is missing, so key 3 is never read. A file that
  // has gone is dropped and leaves no gap.
  for (const std::string& section : {"0 = " + a + "\n1 = " + b + "\n3 = " + d + "\n",
                                     "0 = " + a + "\n1 = " + gone + "\n2 = " + b + "\n4 = " + d + "\n"}) {
    SCOPED_TRACE(section);
    ProjectPage* p = page("[PAST_PROJECTS]\n" + section);
    EXPECT_EQ(p->RecentProjects(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(listed(p), (std::vector<std::string>{b, a}));

    // The start state: nothing selected, nothing open.
    EXPECT_EQ(p->HasSelection(), 0);
    EXPECT_EQ(label(p), "Project Selected: NONE");
    EXPECT_FALSE(p->RemoveButton()->IsEnabled());
    EXPECT_FALSE(p->ConfigureButton()->IsEnabled());
    EXPECT_TRUE(p->NewButton()->IsEnabled());
    EXPECT_TRUE(p->BrowseButton()->IsEnabled());
    EXPECT_EQ(p->Project(), nullptr);

    p->SaveRecentProjects();
    closeHost();
    IniFile ini("p", dir.path().c_str());
    std::string value;
    EXPECT_EQ(ini.GetString("PAST_PROJECTS", "0", value), 1);
    EXPECT_EQ(value, a);
    EXPECT_EQ(ini.GetString("PAST_PROJECTS", "1", value), 1);
    EXPECT_EQ(value, b);
    for (const char* key : {"2", "3", "4"}) EXPECT_EQ(ini.GetString("PAST_PROJECTS", key, value), 0) << key;
    const std::string text = readFile(dir / "p.ini");
    EXPECT_LT(text.find("1 = " + b), text.find("0 = " + a)) << text;
  }
}

TEST_F(ProjectPageTest, TheOpenProjectIsNotReopenedBySameTextButByAnother) {
  const std::string path = makeDb("p.kdc");
  ProjectPage* p = page();
  p->OpenProject(path.c_str(), 0);
  GuiProject* first = p->Project();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(host->opened, 1);
  EXPECT_EQ(listed(p), std::vector<std::string>{path});
  EXPECT_EQ(label(p), "Project Selected: " + path);
  EXPECT_TRUE(p->RemoveButton()->IsEnabled());

  // Next on the selected entry of the open project keeps it as it is.
  cProjSetZpTocHeader("changed before the reopen");
  EXPECT_EQ(p->CanLeave(), 1);
  EXPECT_EQ(p->Project(), first);
  EXPECT_EQ(host->opened, 1);

  // Another text for the same file opens it again, after closing and
  // saving the open one.
  const std::string other = dir.path() + "/./p.kdc";
  p->OpenProject(other.c_str(), 0);
  ASSERT_NE(p->Project(), nullptr);
  EXPECT_EQ(host->opened, 2);
  EXPECT_EQ(p->Project()->path, other);
  EXPECT_EQ(tocHeader(), "changed before the reopen");
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(listed(p), (std::vector<std::string>{other, path}));
}

TEST_F(ProjectPageTest, FilterIgnoresCaseAndOtherFilesAreRefused) {
  const std::string upper = makeDb("Q.KDC");
  const std::string text = dir / "notes.txt";
  writeFile(text, "text\n");
  ProjectPage* p = page();
  p->OpenProject(upper.c_str(), 0);
  ASSERT_NE(p->Project(), nullptr);
  EXPECT_EQ(p->Project()->name, "Q");
  EXPECT_TRUE(services.boxes.empty());

  // The wrong type closes the open project as well.
  p->OpenProject(text.c_str(), 0);
  EXPECT_EQ(p->Project(), nullptr);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].text, "Not an *.kdc kenwise project file");
  EXPECT_EQ(services.boxes[0].title, "Unable to Open database");

  // A database that cannot be opened: a warning, no project.
  p->OpenProject((dir / "missing.kdc").c_str(), 0);
  EXPECT_EQ(p->Project(), nullptr);
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[1].title.substr(0, 11), "Unable to O") << services.boxes[1].title;
  EXPECT_EQ(listed(p), std::vector<std::string>{upper});
}

TEST_F(ProjectPageTest, APathWithoutDirectoryOpensInTheWorkingDirectory) {
  makeDb("p.kdc");
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ProjectPage* p = page();
  p->OpenProject("p.kdc", 0);
  EXPECT_EQ(chdir(saved), 0);
  free(saved);
  ASSERT_NE(p->Project(), nullptr);
  EXPECT_EQ(p->Project()->path, dir / "p.kdc");
}

TEST_F(ProjectPageTest, AnUnanalysedDatabaseOpensAndIsAnalysedWhole) {
  const std::string path = makeDb("p.kdc");
  ProjectPage* p = page();
  p->OpenProject(path.c_str(), 0);
  ASSERT_NE(p->Project(), nullptr);
  int reparse = 0;
  p->Project()->GetReparseAll(reparse);
  EXPECT_EQ(reparse, 1);
}

TEST_F(ProjectPageTest, BrowseAndRemoveChangeTheListOnly) {
  const std::string a = makeDb("a.kdc"), b = makeDb("b.kdc");
  ProjectPage* p = page("[PAST_PROJECTS]\n0 = " + a + "\n");
  p->OpenProject(a.c_str(), 0);
  GuiProject* open = p->Project();
  ASSERT_NE(open, nullptr);

  services.chosenFiles.push_back(b);
  p->BrowseProject();
  EXPECT_EQ(listed(p), (std::vector<std::string>{b, a}));
  EXPECT_EQ(p->RecentList()->GetSelection(), 0);
  EXPECT_EQ(label(p), "Project Selected: " + b);
  EXPECT_EQ(p->Project(), open) << "Browse opens nothing";

  // A cancelled chooser changes nothing.
  p->BrowseProject();
  EXPECT_EQ(listed(p), (std::vector<std::string>{b, a}));

  // Remove the entry of the open project: it stays open.
  p->RecentList()->SetSelection(1);
  p->RemoveSelected();
  EXPECT_EQ(listed(p), std::vector<std::string>{b});
  EXPECT_EQ(p->RecentList()->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(label(p), "Project Selected: NONE");
  EXPECT_EQ(p->Project(), open);
  EXPECT_FALSE(p->RemoveButton()->IsEnabled());

  // Next on the browsed entry opens it.
  p->RecentList()->SetSelection(0);
  EXPECT_EQ(p->CanLeave(), 1);
  ASSERT_NE(p->Project(), nullptr);
  EXPECT_EQ(p->Project()->path, b);
}

TEST_F(ProjectPageTest, ColourTablesAreCopiedOnlyIntoProjectsWithoutOne) {
  const std::string a = makeDb("a.kdc");
  const std::string rows = "[CRSYNTAX_COLORS]\n0 = keyword,0,1,2,3\n1 = string,1,4,5,6\n3 = late,0,0,0,0\n";
  ProjectPage* p = page(rows);
  p->OpenProject(a.c_str(), 0);
  ASSERT_NE(p->Project(), nullptr);
  const char* const* items = nullptr;
  int count = 0;
  ASSERT_EQ(cProjGetCrColors(&items, &count, 0), 1);
  EXPECT_EQ(guiStrings(items, count), (std::vector<std::string>{"keyword,0,1,2,3", "string,1,4,5,6"}));

  // The project's own table wins over a different one in the option file.
  p->CloseProject();
  p->Ini()->SetString("CRSYNTAX_COLORS", "0", "comment,0,9,9,9");
  p->OpenProject(a.c_str(), 0);
  ASSERT_EQ(cProjGetCrColors(&items, &count, 0), 1);
  EXPECT_EQ(guiStrings(items, count), (std::vector<std::string>{"keyword,0,1,2,3", "string,1,4,5,6"}));
}

TEST_F(ProjectPageTest, CreateTakesTheUsersHeaderAndCoverAndReportsFailures) {
  ProjectPage* p = page("[TOC]\nlastheaderfile = head.html\n[CRDEFUALTS]\ncover = cover.png\n");
  const std::string path = dir / "new.kdc";
  p->CreateProject(path.c_str());
  ASSERT_NE(p->Project(), nullptr);
  EXPECT_EQ(p->Project()->path, path);
  EXPECT_EQ(tocHeader(), "head.html");
  const char* cover = nullptr;
  EXPECT_EQ(cProjGetCrCoverSheetImage(&cover), 0);
  EXPECT_STREQ(cover, "cover.png");
  EXPECT_EQ(listed(p), std::vector<std::string>{path});

  p->CreateProject((dir / "no/such/dir/x.kdc").c_str());
  EXPECT_EQ(p->Project(), nullptr);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].title, "Unable to Create Project");

  // The settings were saved when the new project was closed.
  kdbDbOpen(path.c_str());
  EXPECT_EQ(tocHeader(), "head.html");
}
