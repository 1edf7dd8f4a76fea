// The thirty item categories of the demo company.
#include "demo/world.h"

namespace quarnel::demo::world {

// Each row describes one category in a fixed field order: id, four-letter code, short name,
// description, the nouns that item descriptions are built from, the unit, two flags, and the
// figure that item costs are scaled from. Ids run 1 to 30 with no gaps. Item and stock code sizes
// tables by the largest category id and indexes them with `categoryId`, so a new row needs the
// next id. The godown specs also list categories by these ids.
std::vector<CategorySpec> categorySpecs() {
    // The table is built afresh on each call, and `writeCategories` keeps the copy in
    // `w.categories`. Row order matters: `writeItems` picks categories by position and puts its
    // first two items at positions 0 and 1 (Soaps and Oils), which the first two godowns stock.
    // The first two letters of a code go into part codes, so BABY, BAKE and BAGS all give "BA";
    // the item id that follows keeps part codes apart. The unit must be one `sizesFor` knows
    // ("Kg", "Ltr", "Pkt", "Pair"); anything else gets the "Nos" sizes.
    return {
        {1, "SOAP", "Soaps", "Soaps and Detergents", {"Bath Soap", "Detergent Powder", "Dish Wash Bar", "Liquid Soap"}, "Nos", true, false, 45},
        {2, "OILS", "Oils", "Edible Oils", {"Sunflower Oil", "Groundnut Oil", "Olive Oil", "Mustard Oil"}, "Ltr", true, false, 160},
        {3, "RICE", "Rice", "Rice and Grains", {"Basmati Rice", "Brown Rice", "Wheat Flour", "Red Lentils"}, "Kg", true, false, 70},
        {4, "SPIC", "Spices", "Spices and Masalas", {"Turmeric Powder", "Chilli Powder", "Garam Masala", "Cumin Seeds"}, "Pkt", true, false, 35},
        {5, "BEVG", "Beverages", "Tea, Coffee and Drinks", {"Black Tea", "Green Tea", "Instant Coffee", "Fruit Juice"}, "Pkt", true, false, 120},
        {6, "SNAK", "Snacks", "Biscuits and Snacks", {"Cream Biscuits", "Potato Chips", "Salted Peanuts", "Wafers"}, "Pkt", true, false, 25},
        {7, "DAIR", "Dairy", "Dairy Products", {"Milk Powder", "Butter", "Cheese Slices", "Ghee"}, "Nos", true, false, 90},
        {8, "FROZ", "Frozen", "Frozen Foods", {"Frozen Peas", "Ice Cream Tub", "Fish Fingers", "Frozen Paratha"}, "Pkt", true, false, 110},
        {9, "BAKE", "Bakery", "Bakery and Breakfast", {"Corn Flakes", "Oats", "Fruit Jam", "Honey"}, "Nos", true, false, 95},
        {10, "PERS", "Personal Care", "Personal Care", {"Shampoo", "Toothpaste", "Face Cream", "Hair Oil"}, "Nos", true, false, 85},
        {11, "BABY", "Baby Care", "Baby Care", {"Baby Wipes", "Diapers", "Baby Lotion", "Feeding Bottle"}, "Pkt", true, false, 150},
        {12, "HOME", "Household", "Household Cleaning", {"Floor Cleaner", "Glass Cleaner", "Mop", "Scrub Pad"}, "Nos", false, false, 60},
        {13, "KITC", "Kitchenware", "Kitchenware", {"Pressure Cooker", "Frying Pan", "Knife Set", "Steel Tumbler"}, "Nos", false, false, 450},
        {14, "PLAS", "Plasticware", "Plasticware", {"Storage Box", "Water Bottle", "Bucket", "Lunch Box"}, "Nos", false, false, 80},
        {15, "STAT", "Stationery", "Stationery", {"Notebook", "Ball Pen", "Stapler", "File Folder"}, "Nos", false, false, 30},
        {16, "TOYS", "Toys", "Toys and Games", {"Puzzle", "Toy Car", "Board Game", "Building Blocks"}, "Nos", false, false, 300},
        {17, "ELEC", "Appliances", "Small Appliances", {"Electric Kettle", "Mixer Grinder", "Steam Iron", "Toaster"}, "Nos", false, true, 1800},
        {18, "MOBL", "Mobile", "Mobile Accessories", {"Phone Charger", "Power Bank", "Earphones", "USB Cable"}, "Nos", false, true, 600},
        {19, "COMP", "Computers", "Computer Peripherals", {"Keyboard", "Mouse", "Monitor", "Printer"}, "Nos", false, true, 2500},
        {20, "LGHT", "Lighting", "Lighting", {"LED Bulb", "Tube Light", "Torch", "Desk Lamp"}, "Nos", false, false, 150},
        {21, "HARD", "Hardware", "Hardware and Tools", {"Hammer", "Screwdriver Set", "Drill Machine", "Spanner"}, "Nos", false, false, 400},
        {22, "PAIN", "Paints", "Paints and Coatings", {"Wall Emulsion", "Enamel Paint", "Primer", "Paint Brush"}, "Ltr", true, false, 350},
        {23, "GARD", "Garden", "Garden Supplies", {"Garden Hose", "Plant Pot", "Fertiliser", "Pruning Shears"}, "Nos", false, false, 220},
        {24, "AUTO", "Automotive", "Automotive Care", {"Engine Oil", "Car Shampoo", "Wiper Blade", "Tyre Inflator"}, "Nos", true, false, 500},
        {25, "TEXT", "Textiles", "Home Textiles", {"Bed Sheet", "Towel", "Curtain", "Pillow Cover"}, "Nos", false, false, 380},
        {26, "FOOT", "Footwear", "Footwear", {"Sandals", "Sports Shoes", "Slippers", "Formal Shoes"}, "Pair", false, false, 700},
        {27, "BAGS", "Bags", "Bags and Luggage", {"Backpack", "Trolley Bag", "Handbag", "Duffel Bag"}, "Nos", false, false, 900},
        {28, "SPRT", "Sports", "Sports Goods", {"Cricket Bat", "Football", "Yoga Mat", "Skipping Rope"}, "Nos", false, false, 550},
        {29, "PHAR", "Pharmacy", "Pharmacy and Wellness", {"Pain Relief Balm", "Antiseptic Liquid", "Vitamin Tablets", "Bandage Roll"}, "Pkt", true, false, 75},
        {30, "PETS", "Pet Supplies", "Pet Supplies", {"Dog Food", "Cat Litter", "Pet Shampoo", "Chew Toy"}, "Pkt", true, false, 260},
    };
}

}  // namespace quarnel::demo::world
