// Entity categories: display names that group entity kinds ("Class Names",
// "Type Names" ...), used to colour identifiers in source listings.
//
// Colouring can be switched off from the environment:
// VLT_DISABLE_ENTITY_SYNTAX_HIGHLIGHT (read once at start-up) turns it off
// altogether; it or VLT_DISABLE_ENTITY_SYNTAX_HIGHLIGHT_OPTIMIZE, set when a
// colourer is made, skips building the file's entity-name table that speeds
// up the lookups.
#pragma once

struct KdbEntity;

// The category names of the current database's languages, ascending
// without regard to case, as a NULL-terminated array owned by the module
// (replaced by the next call). Returns the count; with colouring disabled 0,
// and the out argument is left alone.
int Categories(char*** names);

// The colourer of one file.
class EntityCategories {
public:
    explicit EntityCategories(KdbEntity* file);
    ~EntityCategories();
    EntityCategories(const EntityCategories&) = delete;
    EntityCategories& operator=(const EntityCategories&) = delete;

    // The category of the entity named by the identifier at the position of
    // the file, or NULL (colouring disabled, no identifier, no entity, no
    // category). The text belongs to the colourer.
    const char* CategoryAt(const char* text, int line, int column);

private:
    struct Table;
    KdbEntity* file_;
    Table* table_;
};
