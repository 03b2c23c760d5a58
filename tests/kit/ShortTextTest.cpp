// The compact text of the views a chart has thousands of: any length, in
// place up to 15 characters and on the heap beyond, and given its own text.
#include <ShortText.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ShortTextTest, KeepsTextsOfEveryLengthAndCopiesThem)
{
	const std::string texts[] = {"", "SU", "01.02.2003", std::string(14, 'a'),
		std::string(15, 'b'), std::string(16, 'c'), std::string(300, 'd')};
	for (const std::string& expected : texts) {
		SCOPED_TRACE(expected.size());
		ShortText text(expected.c_str());
		EXPECT_EQ(text.c_str(), expected);
		EXPECT_EQ(text.empty(), expected.empty());
		EXPECT_TRUE(text == expected.c_str());

		ShortText copy(text);
		text.Set("other");
		EXPECT_EQ(copy.c_str(), expected);
		copy = text;
		EXPECT_STREQ(copy.c_str(), "other");

		// From its own characters, in place or in its block.
		ShortText own(expected.c_str());
		own.Set(own.c_str());
		EXPECT_EQ(own.c_str(), expected);
		own.Set(own.c_str() + expected.size() / 2);
		EXPECT_EQ(own.c_str(), expected.substr(expected.size() / 2));
		own = own;
		EXPECT_EQ(own.c_str(), expected.substr(expected.size() / 2));
	}
}

TEST(ShortTextTest, NullIsTheEmptyText)
{
	ShortText text(std::string(40, 'x').c_str());
	text.Set(nullptr);
	EXPECT_STREQ(text.c_str(), "");
	EXPECT_TRUE(text.empty());
	EXPECT_STREQ(ShortText(nullptr).c_str(), "");
	EXPECT_STREQ(ShortText().c_str(), "");
}

} // namespace
