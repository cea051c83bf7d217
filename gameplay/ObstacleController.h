#pragma once
// The obstacle lives beside the coin: both are level objects of a pack.
#include "gameplay/ItemController.h"
