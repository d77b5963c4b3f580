/*
 * Checks that the movie memory hooks hand out usable blocks and accept null and the failure mark,
 * and what a new movie answers.
 */
#include "engine/kernel/Movie_Z.h"

#include <gtest/gtest.h>

TEST(Movie, MovieMemoryHooksNeverAnswerNullAndIgnoreTheFailureMarks)
{
    void* block = Movie_Z::AllocateHook(64);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block, Movie_Z::FailedBlock());
    Movie_Z::FreeHook(block);
    Movie_Z::FreeHook(nullptr);
    Movie_Z::FreeHook(Movie_Z::FailedBlock());
    Movie_Z movie;
    EXPECT_STREQ(movie.GetExtension(), "BIK");
    EXPECT_TRUE(movie.CanPlay("INTRO", 0));
    EXPECT_FALSE(movie.IsPlaying(0));
}
