// The declaration model as the receiver of the parser's events (declev.h)
// and of the preprocessor's (PpPartners of pp.h). The analysis driver
// installs both when an analysis begins and removes them at its end.
#pragma once

class DeclEvents;
class PpPartners;

DeclEvents* declModelEvents();
PpPartners* declPpPartners();
// Installs (1) or removes (0) both receivers; one that another party
// installed is left in place.
void declInstallSinks(int on);
