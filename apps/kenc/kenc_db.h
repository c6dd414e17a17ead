// The purge of kenc's -purge option: every analysis result of the open
// database goes, the project settings stay. Everything else kenc does with
// databases goes through the public database interface (kdb/kdb.h).
#pragma once

// Removes every file record of the current database inside an analysis pass:
// 0, or the first failing status (9 for a database that cannot be modified).
// Nothing happens when no database is open.
int kencDbPurge();
