// The alpha blend tables.
#include <gtest/gtest.h>

#include "video/alpha.h"

namespace {

// Checks the tables filled by alpha_tables_build: row i turns a value v into v * i / 256 rounded
// down, so 255 in row 255 gives 254 while row 256 keeps it. A build also selects rows 256 and 0
// for source and destination, which shows the drawn colour alone.
TEST(AlphaTables, RowsScaleByTheirNumberOver256) {
  alpha_tables_build();
  struct Entry {
    int row, value, want;
  } cases[] = {{128, 200, 100}, {256, 200, 200}, {0, 255, 0}, {256, 255, 255}, {1, 255, 0},
               {255, 255, 254}, {255, 1, 0},     {64, 3, 0},  {192, 100, 75}, {129, 255, 128}};
  for (const Entry& c : cases) EXPECT_EQ(alpha_table[c.row][c.value], c.want) << c.row << "," << c.value;
  for (int i = 0; i < ALPHA_ROWS; i++)
    for (int v = 0; v < 256; v++) ASSERT_EQ(alpha_table[i][v], (v * i) / 256) << i << "," << v;
}

TEST(AlphaTables, ABlendGivesTheDrawnColour) {
  alpha_tables_build();
  EXPECT_EQ(alpha_source_row, alpha_table[256]);
  EXPECT_EQ(alpha_dest_row, alpha_table[0]);
  for (int drawn : {0, 1, 127, 255})
    for (int under : {0, 99, 255}) EXPECT_EQ(alpha_source_row[drawn] + alpha_dest_row[under], drawn);
}

}  // namespace
