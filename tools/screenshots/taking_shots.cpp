#include "shots.h"

void takingShots(const QDir&) {}
