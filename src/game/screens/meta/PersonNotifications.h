#pragma once

// What the profile editor's rows tell each other. None carries a payload: whoever hears one reads the player data
// again. Each name is spelt here only.

/// A tab chose another page; each tab checks whether it is the page shown now.
inline constexpr char notifyChangePersonSelect[] = "change_person_select";
/// An avatar, a frame, a banner or a country was chosen; each row of that kind checks whether it is the choice now.
inline constexpr char notifyChangePersonProfile[] = "change_person_profile";
inline constexpr char notifyChangePersonFrame[] = "change_person_frame";
inline constexpr char notifyChangePersonBanner[] = "change_person_banner";
inline constexpr char notifyChangePersonCountry[] = "change_person_country";
/// The row that found itself current after one of those above: the editor fills its page again.
inline constexpr char notifyChangePersonList[] = "change_person_list";
