#pragma once

// The progress-store keys and the scene names the game loads: one table, so that every screen
// spells them the same way. "level" and "Level" are two different keys.
namespace keys {

// clang-format off
inline constexpr const char* level             = "level";              // int, current mission 0..14
inline constexpr const char* hostage_level     = "Level";              // int, hostage mission 1..15
inline constexpr const char* ulevels           = "ulevels";            // int, highest open mission
inline constexpr const char* level_unlock      = "levelUnlock";        // int, vehicle unlock counter
inline constexpr const char* coins             = "Coins";              // int, hero coin balance
inline constexpr const char* total_earning     = "TotalEarning";       // int, vehicle money balance
inline constexpr const char* earning           = "Earning";            // int, running vehicle earning
inline constexpr const char* sound_on          = "soundOn";            // int, 1 mutes vehicle missions
inline constexpr const char* sound             = "Sound";              // int, hostage-mission sound switch
inline constexpr const char* vehicle           = "Vehicle";            // int, chosen vehicle from 1
inline constexpr const char* npa               = "npa";                // int, consent: 0 accepted, 1 declined
inline constexpr const char* xaxis             = "xaxis";              // float, horizontal aim input
inline constexpr const char* yaxis             = "yaxis";              // float, vertical aim input
inline constexpr const char* aiming            = "Aiming";             // int, scope raised
inline constexpr const char* fire_button       = "FireButton";         // int, fire button held
inline constexpr const char* totall_enemies    = "TotallEnemiesFlag";  // int, all guards dead
inline constexpr const char* current_enemy     = "CurrentEnemy";       // string, guard under the aim
inline constexpr const char* condition         = "Condition";          // int, 1 won, 2 lost
inline constexpr const char* pause             = "Pause";              // string, hostage pause marker
inline constexpr const char* acu               = "ACU";                // int, toggled at each pause
inline constexpr const char* campaign          = "campaign";           // string, mission kind; the engine starts in it
inline constexpr const char* how_to_play       = "HowToPlay";          // int, 1 once a mission of the kind was won
// clang-format on

}  // namespace keys

namespace scenes {

// clang-format off
inline constexpr int         main_menu_position = 1;
inline constexpr const char* main_manu          = "MainManu";
inline constexpr const char* level_selection    = "LevelSelection";
inline constexpr const char* game_play          = "GamePlay";
inline constexpr const char* loading            = "Loading";
inline constexpr const char* loading_lower      = "loading";
inline constexpr const char* game_over          = "GameOver";
inline constexpr const char* level1             = "Level1";
inline constexpr const char* main_menu          = "MainMenu";
// clang-format on

}  // namespace scenes
