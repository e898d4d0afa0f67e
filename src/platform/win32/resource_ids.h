#pragma once
// Resource numbers of Quorvels.scr, shared by the resource script and the code. They are the
// ones the Windows screen-saver host looks for.
#define IDS_DESCRIPTION 1  // the saver's name in the Screen Saver settings list
#define ID_APP 100         // the saver's icon
