// The keys of saved progress in the preference store, with the type each one holds. An absent key
// reads as 0; no key is ever read or written with the other type.
#pragma once

#include <string>
#include <string_view>

namespace zd::prefs_keys {

enum class KeyType { Int, Float };

struct Key {
    std::string_view name;
    KeyType type;
};

// ---- wallet and records (integers) ---------------------------------------------------------
inline constexpr const char* money = "money";
inline constexpr const char* potion1 = "potion1";  // buys the rage perk
inline constexpr const char* potion2 = "potion2";  // buys the revive perk
inline constexpr const char* pill = "pill";        // buys the regeneration perk
inline constexpr const char* dna = "dna";          // buys the invisibility perk
inline constexpr const char* total_kill = "total_kill";
inline constexpr const char* boss_kill = "boss_kill";
inline constexpr const char* maxday = "maxday";

// ---- stat upgrades: levels in percentage points (integers), and the price factor (float) ----
inline constexpr const char* dmg_bullet = "dmg_bullet";        // +5 per purchase
inline constexpr const char* hp_box = "hp_box";                // +10
inline constexpr const char* power_battery = "power_battery";  // +5
inline constexpr const char* dmg_genade = "dmg_genade";        // +10
inline constexpr const char* ammo_box = "ammo_box";            // +10
inline constexpr const char* rate_price = "rate_price";        // float, +0.5

// ---- mutant perks (integers) -----------------------------------------------------------------
inline constexpr const char* mutant_rage = "mutant_rage";
inline constexpr const char* mutant_revive = "mutant_revive";
inline constexpr const char* mutant_regen = "mutant_regen";
inline constexpr const char* mutant_invi = "mutant_invi";
// Equipped perk: 0 none, 1 rage, 2 regeneration, 3 invisibility, 4 revive.
inline constexpr const char* pick_chac = "pick_chac";
inline constexpr const char* isbuy_rage = "isbuy_rage";

// ---- weapons (integers) ----------------------------------------------------------------------
inline constexpr const char* slot1 = "slot1";  // melee weapon index, always 0
inline constexpr const char* slot2 = "slot2";  // secondary gun index
inline constexpr const char* slot3 = "slot3";  // primary gun index
inline constexpr const char* is_gun_buy_prefix = "is_gun_buy";
inline constexpr const char* is_gun_select_prefix = "is_gun_select";
inline constexpr const char* slot_prefix = "slot";

// ---- skills and skins (integers) -------------------------------------------------------------
inline constexpr const char* skill = "skill";  // 0 none, 1 to 7
inline constexpr const char* is_skill_buy_prefix = "is_skill_buy";
inline constexpr const char* is_skill_select = "is_skill_select";
inline constexpr const char* isbuy_prefix = "isbuy";
inline constexpr const char* isbuy0 = "isbuy0";  // skin 0, always owned

// ---- settings (floats, but the gift-code counter) --------------------------------------------
inline constexpr const char* sensi = "sensi";  // its presence alone changes behaviour
inline constexpr const char* s_master = "s_master";
inline constexpr const char* s_music = "s_music";
inline constexpr const char* s_sfx = "s_sfx";
inline constexpr const char* giftcode_count = "giftcode_count";  // integer, 0 or 1

// Keys built at run time; numbers are plain decimal, without leading zeros.
// "is_gun_buy" + num + "-" + numslot: gun num of slot numslot is bought ("is_gun_buy3-3").
std::string is_gun_buy(int num, int numslot);
// "is_gun_select" + num: gun num has been equipped at least once.
std::string is_gun_select(int num);
// "slot" + numslot: the gun index equipped in that slot ("slot2", "slot3").
std::string slot(int numslot);
// "is_skill_buy" + num: skill num is bought.
std::string is_skill_buy(int num);
// "isbuy" + n: skin n is owned ("isbuy12").
std::string isbuy(int n);

// Every fixed key with its type. The built keys all hold integers.
inline constexpr Key fixed_keys[] = {
    {money, KeyType::Int},
    {potion1, KeyType::Int},
    {potion2, KeyType::Int},
    {pill, KeyType::Int},
    {dna, KeyType::Int},
    {total_kill, KeyType::Int},
    {boss_kill, KeyType::Int},
    {maxday, KeyType::Int},
    {dmg_bullet, KeyType::Int},
    {hp_box, KeyType::Int},
    {power_battery, KeyType::Int},
    {dmg_genade, KeyType::Int},
    {ammo_box, KeyType::Int},
    {rate_price, KeyType::Float},
    {mutant_rage, KeyType::Int},
    {mutant_revive, KeyType::Int},
    {mutant_regen, KeyType::Int},
    {mutant_invi, KeyType::Int},
    {pick_chac, KeyType::Int},
    {isbuy_rage, KeyType::Int},
    {slot1, KeyType::Int},
    {slot2, KeyType::Int},
    {slot3, KeyType::Int},
    {skill, KeyType::Int},
    {is_skill_select, KeyType::Int},
    {sensi, KeyType::Float},
    {s_master, KeyType::Float},
    {s_music, KeyType::Float},
    {s_sfx, KeyType::Float},
    {giftcode_count, KeyType::Int},
};

}  // namespace zd::prefs_keys
