// The source pages and entity pages of the navigational site, and the loop
// that writes them for every published entity.
//
// A source page (nav/html<id/1000>/s<id>.html) shows a file's text from the
// database's lexer: one division per line with a numbered anchor
// <A NAME='n' ...>, a colour class per token (srcStyles.css maps the classes
// to the colours of Zp_Colors), inactive lines marked, and the names of
// published entities linked to their entity pages.
//
// An entity page (ib<id>.html) carries the entity's identity in script
// variables and its information view as a folder tree (gFld, gLnk of the
// tree script), with names linked to entity pages and locations linked into
// source pages. A location is linked only when its file has a source page,
// so every Xroot.viewSource of the site leads to one.
//
// Every text from the database is escaped twice where it lands in a tree
// node: as HTML (the node shows markup) and then as a JavaScript string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "publish/site.h"

struct KdbEntity;

// One diagram made for an entity (written into the page's graphics array).
struct SiteGraphic {
  int entityId = 0;     // the entity the image shows
  std::string file;     // the image file name
  std::string path;     // the image's path relative to the page
  std::string view;     // the view's name
  std::string problem;  // "ok" when the image was made
};

// ---- source pages ----
// The class of a colour name ("comment" -> "cm" ...; "de" for unknown names)
// and the colour name of a lexeme token kind.
const char* siteSrcClassName(const char* colourName);
const char* siteTokenColourName(int token);
// The style sheet line of one Zp_Colors entry ("name,flag,r,g,b"); "" for an
// entry that is not of that form.
std::string siteSrcStyleLine(const char* entry);
// Writes nav/srcStyles.css: 0, or 1 when it cannot be opened.
int sitePutSrcStyles(const std::string& nav);
// Whether the site writes a source page for the entity: a published file,
// known, not of a standard library, whose text the lexer can read. Answers
// are kept for the site run (siteSourcePagesForget clears them).
bool siteHasSourcePage(KdbEntity* file);
void siteSourcePagesForget();
// The source page of an entity that is a file (nothing for other entities):
// 0, or nonzero when the page failed or the host asked to stop.
int sitePutSourceIfFile(const std::string& nav, KdbEntity* entity);
int sitePutSourceFile(const std::string& nav, KdbEntity* file);

// ---- entity pages ----
// 0, or 1 when the entity has no information view or the page cannot be
// opened.
int sitePutEntityPage(const std::string& nav, KdbEntity* entity, const std::vector<SiteGraphic>& graphics);

// ---- entity diagrams ----
// With graphics on (Zp_Graphics), every configured view that starts at an
// entity, has something to show and is among the project's graphics choices
// gives one image nav/graphics/g<id/1000>/e<id>.<view>.<png|jpg>, drawn at
// the view's "Level" (1 Level unless the graphics preference string says
// otherwise) and, while the renderer answers "image too big", one level
// lower down to 1. An Alias view draws nothing: it records the image of
// the view and entity it stands for.

// The renderer the diagrams are drawn with (kgr_FileDrawView's arguments and
// results); null restores kgr_FileDrawView.
using SiteRenderer = int (*)(const char* view, KdbEntity* entity, const char* options, const char* path,
                             int maxWidth, int maxHeight, int64_t maxArea, int skipRule);
void siteSetRenderer(SiteRenderer renderer);
// Prepares the run's diagrams: the views' level defaults and preference
// string, the image type (an unknown Zp_GraphicsFileType is reported and
// gives PNG), the size limits, the graphics directory and choices. 0.
int siteGraphicsInit();
// The diagrams of an entity, drawn into nav/graphics; records one entry per
// image. 0, or nonzero to stop the site (a directory could not be made).
int siteEntityGraphics(const std::string& nav, KdbEntity* entity, std::vector<SiteGraphic>* graphics);
// "e<id>.<view>.<type>": the view name without blanks, every character but
// letters, digits, '.', '-' and '_' as '_'.
std::string siteGraphicsImageName(int id, const char* view, const char* type);
std::string siteGraphicsSubDir(int id);  // "g<id/1000>"
// The text of a renderer result ("ok", "image too big", ...).
const char* siteGraphicsProblem(int result);
// 0 when the directory exists or was made (mode 0755); else reports
// "Unable to create directory: <dir>" through siteError and answers the
// failure.
int siteGraphicsMkdir(const std::string& dir);

// The generation loop: the style sheet, then for each entity its diagrams,
// entity page and source page, then the entity pages of every directory of
// the tree. 0, or the first nonzero result (the site then writes no index).
int siteGenEntityPages(const std::string& nav, const std::vector<KdbEntity*>& entities, const SiteDirList& tree);

// The entity pages of the directories of a tree (every level): 0, or 1 when
// one cannot be opened.
int sitePutDirEntityPages(const std::string& nav, const SiteDirList& tree);
