// pressmark_c: the GUI program.
#include "pressmark_c/pm_app.h"

wxIMPLEMENT_APP(MainApp);
