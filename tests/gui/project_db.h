// A fresh, open C/C++ project database in a directory of its own, for the
// tests of the project model; an option file beside it. A test may make
// its own home directory current first (view definitions of its own).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graph/views/viewconfig.h"
#include "gui/inifile.h"
#include "gui/support/gui_test.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/vlthome.h"

class ProjectDb : public ::testing::Test {
 protected:
  TempDir dir;
  std::string db = dir / "p.kdc";

  static void SetUpTestSuite() {
    langInstall();
    kdb_kInit();
    configInstall();
  }

  void SetUp() override { vlthomeSet(installHome().c_str()); }
  void TearDown() override {
    kdbDbClose();
    vlthomeSet(installHome().c_str());
  }

  static std::string installHome() { return std::string(KW_SOURCE_DIR) + "/home"; }

  // Creates p.kdc and opens it (the views of the current home are read).
  void create() {
    ASSERT_EQ(cProjCreate(db.c_str()), 0);
    open();
  }
  // A database that no analysis has written yet opens as one of an older
  // version (5), as the GUI accepts it.
  void open() {
    const int status = kdbDbOpen(db.c_str());
    ASSERT_TRUE(status == 0 || status == 5) << status;
  }
  // Saves the settings, closes and opens the database again.
  void reopen() {
    ASSERT_EQ(cProjSave(), 0);
    kdbDbClose();
    open();
  }
  // The option file p.ini beside the database, read from the text.
  std::unique_ptr<IniFile> optionFile(const std::string& text) {
    writeFile(dir / "p.ini", text);
    return std::make_unique<IniFile>("p", dir.path().c_str());
  }
};
