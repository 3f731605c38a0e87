// The ids of the program's resources, shared by kuzo.rc and the code that loads them.
#pragma once

#define IDI_KUZO 1
