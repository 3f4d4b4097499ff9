#include "shots.h"

void authoringShots(const QDir&) {}
