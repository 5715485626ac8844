#pragma once
// The settings that the database routines of data/ read (backups, retention, stock months, the
// last stock calculation) reach them through their hooks: the settings installs them once.

void InstalarAjustesEnDatos();
