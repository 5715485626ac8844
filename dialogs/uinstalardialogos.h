#pragma once
// The common dialogs' installer, called once by the start-up: the point-of-sale chooser of the
// first configuration and the deleted-items report the sales menu opens by factory name.

void InstalarDialogosComunes();
