#ifndef PROBLEM_H
#define PROBLEM_H

#include <istream>
#include <memory>
#include <string>

class Control;
class NodeTables;

// The instance, read once and never changed afterwards. Every visit of a
// customer becomes a node of its own; node 0 is the depot, nodes 1 .. R - 1 are
// the customer records (their first visits) and the further visits follow.
// Times are minutes, demands and capacities whole units.
class Problem {
  public:
    // Reads the instance from the control's input stream with its service time.
    // A file that cannot be read, or that lies outside the model, ends the
    // process with a one-line message on standard error and status 2.
    explicit Problem(Control& control);
    // The same from any stream; fileName names the source in error messages.
    Problem(std::istream& in, double serviceTime, const std::string& fileName);

    // Releases every array (the programs delete their instance at the end).
    ~Problem();

    Problem(const Problem&) = delete;
    Problem& operator=(const Problem&) = delete;

    int numberOfCustomers;   // node count n, depot included (R while reading)
    int numberOfVehicles;    // V, vehicles in the file
    int maxTW;               // W, window pairs per record and per node
    int maxVisits;           // largest visit count in the file (0 when none is positive)
    int* capacity;           // [0..V]: capacity of vehicle k; [0] equals [1]
    int duration;            // route-duration limit, minutes
    double service;          // service time of every visit, minutes
    double** startTW;        // [n][W]: window starts of each node
    double** endTW;          // [n][W]: window ends of each node (0: absent pair)
    int* demand;             // [n]: demand of the node's customer, per visit
    int* vehicle;            // [n]: vehicle the customer requires, 0 for any
    int* visits;             // [n]: visit count of the node's customer
    int* numberOfTW;         // [n]: windows in use at the node
    int* original;           // [n]: the customer of the node
    int** dummy;             // [n][max(maxVisits, 1)]: the customer's nodes, ascending
    int* distDays;           // [n]: minimum whole days between two visits (0: none)
    int minVehicle;          // total node demand / largest capacity (integer division)
    double** distanceMatrix; // [n][n]: travel time from node a to node b, minutes

    // The bytes the arrays of an instance of that many nodes take (the node
    // matrices, the window rows, the per-node arrays), and those of the solution
    // model's per-node records that every program builds on it.
    // windowsInUse: the pairs in use (end not 0) over all records.
    static double memoryNeed(double nodes, int windowPairs, int visitWidth, double windowsInUse);

    // Whether nodes a and b are visits of one customer.
    bool sameCustomer(int a, int b) const { return original[a] == original[b]; }

    // The node tables of this instance, built at the first call (the instance
    // is complete by then and does not change afterwards).
    const NodeTables& tables() const {
        if (!tables_)
            buildTables();
        return *tables_;
    }

  private:
    mutable std::unique_ptr<const NodeTables> tables_; // see tables()
    void buildTables() const;

    class Reader;   // the file's numbers in order; refuses what the model cannot hold
    struct Records; // what the file holds per customer, its matrix and capacities

    // The sections of the file and of the construction, in this order.
    void read(std::istream& in, const std::string& fileName);
    void readHeader(Reader& reader);
    void readRecords(Reader& reader, Records& records);
    void readRecord(Reader& reader, int i, Records& records);
    void readMatrix(Reader& reader, Records& records);
    void readCapacities(Reader& reader, Records& records);
    // Refuses an instance whose sums leave the int range or whose arrays the
    // process cannot hold; returns the node count.
    int refuseOverflows(Reader& reader, const Records& records) const;
    void allocate(int n, const Records& records);
    // One node per visit, with its share of the customer's windows.
    void buildVisitNodes(const Records& records);
    // The travel times and the lists of a customer's nodes, per node.
    void fillNodeMatrices(const Records& records);
    // The least whole days between two visits of each customer.
    void spaceDays(int n);
    // The node count, the route-duration limit and the fewest vehicles the demand needs.
    void setLimits(const Records& records);
};

#endif
