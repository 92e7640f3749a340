// scene_table.h: the scene object for each index of the application's scene
// table (0 logo ... 16 action menu); indices 2, 4, 5, 14 and 17 have none.
#pragma once

class Scene;

// A new scene for the index, or null where the table has no screen (or the
// screen could not be made). The entry installs it with SetSceneFactory.
Scene* NewScene(int index);
