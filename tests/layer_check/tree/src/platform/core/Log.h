#pragma once
// Good: includes nothing of ours.
#include <string>
