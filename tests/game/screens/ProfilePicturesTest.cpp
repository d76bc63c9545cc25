/*
 * Checks that a country code becomes the path of its flag picture when the resources have one, and
 * the path of the neutral picture otherwise. The table covers known, unknown and malformed codes
 * on the files the fixture provides, while the last test adds a file of its own first.
 */
#include "game/screens/ProfilePictures.h"

#include "screens/ScreenFixture.h"

#include <string>

namespace {

struct Flag {
    const char* code;
    const char* picture;
};

class ProfilePicturesTest : public ScreenFixture {};

class Flags : public ProfilePicturesTest, public testing::WithParamInterface<Flag> {};

TEST_P(Flags, OnlyACodeWithAFlagNamesIt) {
    EXPECT_EQ(ProfilePictures::flag(GetParam().code), GetParam().picture);
}

// "0", the neutral picture's own name and the empty code also give the neutral picture. The last
// code ends in the two UTF-8 bytes of an accented letter, which is refused as well.
INSTANTIATE_TEST_SUITE_P(Codes, Flags,
                         testing::Values(Flag{"DE", "country/DE.png"}, Flag{"JP", "country/JP.png"},
                                         Flag{"0", "country/Aearth.jpg"}, Flag{"Aearth", "country/Aearth.jpg"},
                                         Flag{"", "country/Aearth.jpg"},
                                         // Without a flag among the resources.
                                         Flag{"ZZ", "country/Aearth.jpg"}, Flag{"de", "country/Aearth.jpg"},
                                         Flag{"Country_1-a", "country/Aearth.jpg"},
                                         // Anything that could lead the path elsewhere.
                                         Flag{"../country/DE", "country/Aearth.jpg"},
                                         Flag{"DE.png", "country/Aearth.jpg"},
                                         Flag{"/etc/passwd", "country/Aearth.jpg"}, Flag{"D E", "country/Aearth.jpg"},
                                         Flag{"DE\n", "country/Aearth.jpg"}, Flag{"D\xC3\x89", "country/Aearth.jpg"}));

TEST_F(ProfilePicturesTest, AFlagOfThoseCharactersIsFoundWhereverTheResourcesHaveIt) {
    // The name mixes letters of both cases, a digit, a hyphen and an underscore, all of which a
    // code may contain.
    writeResource("country/Region-9_b.png", "2x2");
    EXPECT_EQ(ProfilePictures::flag("Region-9_b"), "country/Region-9_b.png");
}

} // namespace
