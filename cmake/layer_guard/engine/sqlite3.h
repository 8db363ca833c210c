// Guard: this layer may not use SQLite. saved progress goes through
// platform/prefs/preference_store.h
#error \
    "SQLite is not for this layer: saved progress goes through platform/prefs/preference_store.h (see the layers at the top of CMakeLists.txt)"
