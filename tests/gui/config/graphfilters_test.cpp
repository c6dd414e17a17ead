// The graphic filters page and the filter dialog on a real project
// database: what the page lists and enables, how the dialog adds and
// changes filters in the stored list, and how the page puts the filters
// back for "&Cancel".
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/repcfg/graphfilters.h"
#include "kdb/objects/kdb_project.h"
#include "panel_host.h"

namespace {

using FilterLines = std::vector<std::string>;

class GraphicFilters : public PanelHost {
 protected:
  void SetUp() override {
    PanelHost::SetUp();
    load();
    GraphicFilterDialog::SetRemembered(0, 0);
  }

  // The filters as the project stores them.
  static FilterLines stored() {
    const char* const* values = nullptr;
    int count = 0;
    kdb_pGetGraphicFilters(&values, &count);
    return values ? FilterLines(values, values + count) : FilterLines{};
  }
  static int storedSwitch() {
    int enabled = -1;
    kdb_pGetGraphicFiltersEnable(&enabled);
    return enabled;
  }
  static FilterLines lines(wxListBox* list) {
    FilterLines out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.emplace_back(list->GetString(i).utf8_str());
    return out;
  }

  // The page over the filters a b c (long name: hide node, definition
  // file: hide sub nodes, type text: collapse), the switch as given.
  GraphicFiltersPanel* page(int enabled = 1) {
    GraphicFilterList filters;
    filters.Add(1, "a", 1);
    filters.Add(2, "b", 2);
    filters.Add(3, "c", 3);
    filters.Enable(enabled);
    return new GraphicFiltersPanel(host(), view(), project.get(), nullptr);
  }

  // Opens the filter dialog with the button and runs fill on it.
  static void inDialog(wxButton* button, std::function<void(GraphicFilterDialog*)> fill) {
    whenModal([fill](wxDialog* dialog) {
      auto* d = dynamic_cast<GraphicFilterDialog*>(dialog);
      ASSERT_TRUE(d);
      wxTheApp->ProcessPendingEvents();
      fill(d);
    });
    clickButton(button);
  }
};

const FilterLines kStoredAbc = {"LongName#a#HideNode#", "DefinitionFile#b#HideSubNodes#",
                                "Typetext#c#CollapseSubNodes#"};

TEST_F(GraphicFilters, PageListsFiltersAndEnablesByStateAndSelection) {
  GraphicFiltersPanel* p = page(1);
  EXPECT_EQ(lines(p->List()), (FilterLines{"a - Long Name - Hide Node", "b - Definition File - Hide Sub Nodes",
                                           "c - Type Text - Collapse Sub Nodes"}));
  EXPECT_TRUE(p->EnableBox()->GetValue());
  EXPECT_FALSE(p->Changed());
  EXPECT_EQ(p->NewButton()->GetSize(), p->RemoveAllButton()->GetSize());

  struct Case {
    bool on;
    int row;  // -1: no selection
    bool list, add, modify, remove, removeAll;
  };
  const Case cases[] = {
      {true, -1, true, true, false, false, true},
      {true, 1, true, true, true, true, true},
      {false, 1, false, false, false, false, false},
      {false, -1, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << " row " << c.row);
    userCheck(p->EnableBox(), c.on);
    if (c.row >= 0) {
      userSelect(p->List(), c.row);
    } else {
      p->List()->SetSelection(wxNOT_FOUND);
      p->UpdateEnables();
    }
    EXPECT_EQ(p->List()->IsEnabled(), c.list);
    EXPECT_EQ(p->NewButton()->IsEnabled(), c.add);
    EXPECT_EQ(p->ModifyButton()->IsEnabled(), c.modify);
    EXPECT_EQ(p->RemoveButton()->IsEnabled(), c.remove);
    EXPECT_EQ(p->RemoveAllButton()->IsEnabled(), c.removeAll);
    // The filters stay listed while they are switched off.
    EXPECT_EQ(p->List()->GetCount(), 3u);
  }
  // Toggling marks the page, but only the page's store writes the switch.
  EXPECT_TRUE(p->Changed());
  EXPECT_EQ(storedSwitch(), 1);
  p->SaveEnabled(project.get());
  EXPECT_EQ(storedSwitch(), 0);
}

TEST_F(GraphicFilters, ChangingAFilterMovesItToTheEnd) {
  GraphicFiltersPanel* p = page();
  userSelect(p->List(), 0);
  inDialog(p->ModifyButton(), [](GraphicFilterDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Modify a Graphic Filter");
    EXPECT_EQ(d->TextField()->GetValue(), "a");
    EXPECT_EQ(d->CriteriaChoice()->GetStringSelection(), "Long Name");
    EXPECT_EQ(d->ActionChoice()->GetStringSelection(), "Hide Node");
    d->TextField()->SetValue("a2");
    clickButton(d->OkayButton());
  });
  EXPECT_EQ(stored(), (FilterLines{"DefinitionFile#b#HideSubNodes#", "Typetext#c#CollapseSubNodes#",
                                   "LongName#a2#HideNode#"}));
  EXPECT_EQ(lines(p->List()).back(), "a2 - Long Name - Hide Node");

  // Changed into a copy of another filter: the changed one goes, nothing is added.
  userSelect(p->List(), 2);
  inDialog(p->ModifyButton(), [](GraphicFilterDialog* d) {
    d->TextField()->SetValue("b");
    d->CriteriaChoice()->SetSelection(1);
    d->ActionChoice()->SetSelection(1);
    clickButton(d->OkayButton());
  });
  EXPECT_EQ(stored(), (FilterLines{"DefinitionFile#b#HideSubNodes#", "Typetext#c#CollapseSubNodes#"}));
  EXPECT_EQ(p->List()->GetCount(), 2u);
}

TEST_F(GraphicFilters, NewRefusesAnEmptyTextAndPresetsTheLastConfirmedChoices) {
  GraphicFiltersPanel* p = page();
  inDialog(p->NewButton(), [this](GraphicFilterDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Add a Graphic Filter");
    EXPECT_EQ(d->TextField()->GetValue(), "");
    EXPECT_EQ(d->CriteriaChoice()->GetStringSelection(), "Long Name");
    EXPECT_EQ(d->ActionChoice()->GetStringSelection(), "Hide Node");
    clickButton(d->OkayButton());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Need to enter a name filter");
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_TRUE(d->IsModal());
    d->TextField()->SetValue("d*");
    d->CriteriaChoice()->SetSelection(2);
    d->ActionChoice()->SetSelection(2);
    clickButton(d->OkayButton());
  });
  EXPECT_EQ(stored().back(), "Typetext#d*#CollapseSubNodes#");
  EXPECT_EQ(lines(p->List()).back(), "d* - Type Text - Collapse Sub Nodes");
  EXPECT_TRUE(p->Changed());

  // The next add starts from the confirmed choices; Cancel adds nothing.
  inDialog(p->NewButton(), [](GraphicFilterDialog* d) {
    EXPECT_EQ(d->CriteriaChoice()->GetStringSelection(), "Type Text");
    EXPECT_EQ(d->ActionChoice()->GetStringSelection(), "Collapse Sub Nodes");
    d->TextField()->SetValue("e");
    clickButton(d->CancelButton());
  });
  EXPECT_EQ(stored().size(), 4u);
}

TEST_F(GraphicFilters, RestoreBringsBackTheFiltersInTheirOrder) {
  GraphicFiltersPanel* p = page();
  // Edits reach the project at once.
  userSelect(p->List(), 1);
  clickButton(p->RemoveButton());
  EXPECT_EQ(stored(), (FilterLines{kStoredAbc[0], kStoredAbc[2]}));
  clickButton(p->RemoveAllButton());
  EXPECT_EQ(stored(), FilterLines{});
  EXPECT_EQ(p->List()->GetCount(), 0u);
  EXPECT_FALSE(p->RemoveAllButton()->IsEnabled());
  userCheck(p->EnableBox(), false);
  ASSERT_TRUE(p->Changed());

  p->Restore();
  EXPECT_EQ(stored(), kStoredAbc);
  EXPECT_EQ(p->List()->GetCount(), 3u);
  EXPECT_FALSE(p->Changed());
  // The switch was never stored.
  EXPECT_EQ(storedSwitch(), 1);

  // A changed filter goes back to its place too.
  userCheck(p->EnableBox(), true);
  userSelect(p->List(), 0);
  inDialog(p->ModifyButton(), [](GraphicFilterDialog* d) {
    d->TextField()->SetValue("z");
    clickButton(d->OkayButton());
  });
  ASSERT_NE(stored(), kStoredAbc);
  p->Restore();
  EXPECT_EQ(stored(), kStoredAbc);
}

TEST_F(GraphicFilters, DoubleClickChangesEnterConfirmsCloseBoxCancels) {
  GraphicFiltersPanel* p = page();
  userSelect(p->List(), 1);
  whenModal([](wxDialog* dialog) {
    auto* d = dynamic_cast<GraphicFilterDialog*>(dialog);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->TextField()->GetValue(), "b");
    d->TextField()->SetValue("b2");
    typeKey(d, WXK_RETURN);
  });
  wxCommandEvent doubleClick(wxEVT_LISTBOX_DCLICK, p->List()->GetId());
  doubleClick.SetEventObject(p->List());
  doubleClick.SetInt(1);
  p->List()->ProcessWindowEvent(doubleClick);
  EXPECT_EQ(stored(), (FilterLines{kStoredAbc[0], kStoredAbc[2], "DefinitionFile#b2#HideSubNodes#"}));

  userSelect(p->List(), 0);
  inDialog(p->ModifyButton(), [](GraphicFilterDialog* d) {
    d->TextField()->SetValue("gone");
    d->Close();
  });
  EXPECT_EQ(stored(), (FilterLines{kStoredAbc[0], kStoredAbc[2], "DefinitionFile#b2#HideSubNodes#"}));
}

}  // namespace
