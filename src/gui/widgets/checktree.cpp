/*
 * Builds a flat check list on a TreeWindow canvas. Each text becomes a top-level node chained
 * after the one before, and a node's open flag is its checked state. SetEntries always starts from
 * ResetIcons, which replaces the model and installs the check icons on its new store.
 * CheckTreePanel adds All and None buttons around the tree. CheckTreeDialog runs that panel
 * modally, and its Okay handler appends the checked texts to the caller's list before ending.
 */
#include "gui/widgets/checktree.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/scrolbar.h>

#include "gui/tree/treeicons.h"
#include "gui/winmgr.h"

CheckTree::CheckTree(wxWindow* parent, const std::vector<std::string>& texts, const wxFont* font,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, wxID_ANY, pos, size, style) {
  wxSize client = GetClientSize();
  // The canvas starts 16 pixels short of the client area on each axis, the room OnSize later gives
  // the scroll bars, and never smaller than 1 by 1 while the client area is still unsized.
  view_ = new TreeWindow(this, 0, 0, std::max(1, client.x - 16), std::max(1, client.y - 16),
                         wxBORDER_SIMPLE);
  if (font) view_->SetFont(*font);
  horizontal_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  vertical_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  view_->AttachScrollbars(horizontal_, vertical_);
  SetEntries(texts);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    OnSize(event.GetSize().x, event.GetSize().y);
  });
  // Placed once here with the current size, because the bound handler only covers later size
  // events.
  OnSize(GetSize().x, GetSize().y);
}

void CheckTree::ResetIcons() {
  // Reset installs a new model, so the icons have to be set on its store afterwards; set before,
  // they would go with the old model.
  view_->Reset();
  TreeNodeStore& store = view_->Model().Store();
  store.SetIcon(TreeIcon::LeafOn, TreeIconResource("TREE_FILE_ON"));
  store.SetIcon(TreeIcon::LeafOff, TreeIconResource("TREE_FILE_OFF"));
  store.SetIcon(TreeIcon::LeafOnLocked, TreeIconResource("TREE_CHECK_ON_LOCK"));
  store.SetIcon(TreeIcon::LeafOffLocked, TreeIconResource("TREE_CHECK_OFF_LOCK"));
}

void CheckTree::SetEntries(const std::vector<std::string>& texts,
                           const std::vector<std::string>* locked) {
  SetEntries(texts, nullptr, locked);
}

void CheckTree::SetEntries(const std::vector<std::string>& texts,
                           const std::vector<std::string>* seconds,
                           const std::vector<std::string>* locked) {
  ResetIcons();
  TreeModel& model = view_->Model();
  TreeNodeStore& store = model.Store();
  TreeNode* last = nullptr;
  // Each node after the first is adopted as the sibling of the one before, so the entries keep the
  // order of texts; an empty texts leaves the model empty.
  for (size_t i = 0; i < texts.size(); ++i) {
    auto node = TreeNodeStore::NewNode(texts[i]);
    // Markers past the end of a shorter locked list count as empty, so those entries stay
    // unlocked.
    if (locked && i < locked->size() && !(*locked)[i].empty()) node->locked = 1;
    if (seconds && i < seconds->size() && !(*seconds)[i].empty()) {
      // The row draws the node's name; the segment carries the second text.
      model.AttachLine(node.get(), nullptr);
      auto segment = std::make_unique<TextSegment>(texts[i]);
      segment->SetNote((*seconds)[i]);
      node->line->Append(std::move(segment), false);
    }
    last = last ? TreeNodeStore::AdoptSibling(last, std::move(node))
                : store.AdoptTop(std::move(node));
  }
  view_->Model().Relayout();
  view_->UpdateScrollbars();
  view_->Repaint();
}

std::vector<std::string> CheckTree::AllEntries() const {
  std::vector<std::string> out;
  for (TreeNode* n = view_->Model().Top(); n; n = n->next) out.push_back(n->name);
  return out;
}

std::vector<std::string> CheckTree::CheckedEntries() const {
  std::vector<std::string> out;
  // Checked means the node's open flag is set: 1 after Check or CheckAll, 0 after Uncheck or
  // ClearAll.
  for (TreeNode* n = view_->Model().Top(); n; n = n->next)
    if (n->open) out.push_back(n->name);
  return out;
}

std::optional<std::string> CheckTree::SecondText(const std::string& text) const {
  for (TreeNode* n = view_->Model().Top(); n; n = n->next) {
    if (n->name != text) continue;
    const TextSegment* segment = n->line ? n->line->FirstSegment() : nullptr;
    // Only the first entry named text is looked at: if it has no line or no segment, the answer is
    // none even when a later entry of that text has a note.
    return segment ? segment->Note() : std::nullopt;
  }
  return std::nullopt;
}

void CheckTree::SetState(const std::string& text, int on) {
  // The walk returns at the first match, so of duplicate texts only the first changes, and an
  // unknown text changes nothing.
  for (TreeNode* n = view_->Model().Top(); n && !n->name.empty(); n = n->next) {
    if (n->name == text) {
      n->open = on;
      return;
    }
  }
}

void CheckTree::Check(const std::string& text) { SetState(text, 1); }
void CheckTree::Uncheck(const std::string& text) { SetState(text, 0); }

void CheckTree::SetAll(int on) {
  // The locked flag is not consulted here, so locked entries change too.
  for (TreeNode* n = view_->Model().Top(); n; n = n->next) n->open = on;
  view_->Repaint();
}

void CheckTree::CheckAll() { SetAll(1); }
void CheckTree::ClearAll() { SetAll(0); }

void CheckTree::OnSize(int width, int height) {
  // With width 200 and height 150, a is 184. The vertical bar sits at x 184, 16 wide and 148 tall;
  // the horizontal bar sits at y 134, 184 wide; the canvas fills 184 by 134.
  int a = std::max(0, width - 16);
  vertical_->SetSize(a, 0, 16, std::max(0, height - 2));
  horizontal_->SetSize(0, std::max(0, height - 16), a, 16);
  view_->SetSize(0, 0, a, std::max(0, height - 16));
  view_->UpdateScrollbars();
}

CheckTreePanel::CheckTreePanel(wxWindow* parent, const std::vector<std::string>& texts,
                               const wxFont* font, std::vector<std::string>* result)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "checks"),
      result_(result) {
  if (font) SetFont(*font);
  tree_ = new CheckTree(this, texts, font, wxPoint(10, 10), wxSize(100, 100));
  tree_->CheckAll();
  all_ = new wxButton(this, wxID_ANY, "All", wxDefaultPosition, wxDefaultSize, 0,
                      wxDefaultValidator, "all");
  none_ = new wxButton(this, wxID_ANY, "None", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "none");
  all_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { tree_->CheckAll(); });
  none_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { tree_->ClearAll(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) { Place(event.GetSize().x, event.GetSize().y); });
  Place(GetSize().x, GetSize().y);
}

void CheckTreePanel::Place(int width, int height) {
  wxSize b = none_->GetSize();
  // The tree fills the panel less a 10 pixel border and the button row. At 300 by 200 with 80 by
  // 25 buttons, the tree is 280 by 135, All sits at 10,165 and None at 100,165.
  tree_->SetSize(10, 10, std::max(0, width - 20), std::max(0, height - b.y - 40));
  all_->SetSize(10, height - b.y - 10, b.x, b.y);
  none_->SetSize(b.x + 20, height - b.y - 10, b.x, b.y);
}

void CheckTreePanel::CopyChecked() {
  if (!result_) return;
  // Appends without clearing, so texts already in the result stay ahead of the checked ones.
  for (std::string& text : tree_->CheckedEntries()) result_->push_back(std::move(text));
}

CheckTreeDialog::CheckTreeDialog(wxWindow* parent, const std::vector<std::string>& texts,
                                 const wxFont* font, const char* title,
                                 std::vector<std::string>* result)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title ? title : ""), wxPoint(300, 300),
               wxSize(500, 400), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  panel_ = new wxPanel(this, wxID_ANY);
  checks_ = new CheckTreePanel(panel_, texts, font, result);
  okay_ = new wxButton(panel_, wxID_ANY, "Okay", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "okay");
  cancel_ = new wxButton(panel_, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "cancel");
  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    checks_->CopyChecked();
    EndModal(wxID_OK);
  });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    Place();
  });
  SetSize(500, 480);
  // Get may give none, and then the dialog keeps the position it was created at.
  if (WindowManager* manager = WindowManager::Get()) manager->CenterDialog(this, parent);
  Place();
  // ShowModal blocks here, so the constructor returns only after Okay or Cancel has ended the
  // dialog.
  ShowModal();
}

void CheckTreeDialog::Place() {
  wxSize c = GetClientSize();
  wxSize b = cancel_->GetSize();
  panel_->SetSize(0, 0, c.x, c.y);
  checks_->SetSize(0, 0, std::max(0, c.x - 20), std::max(0, c.y - b.y - 20));
  // The two buttons straddle the centre with a 10 pixel gap: at client width 500 with 80 pixel
  // buttons, Okay starts at 165 and Cancel at 255.
  okay_->SetSize(c.x / 2 - b.x - 5, c.y - b.y - 10, b.x, b.y);
  cancel_->SetSize(c.x / 2 + 5, c.y - b.y - 10, b.x, b.y);
}
