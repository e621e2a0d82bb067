#include "Problem.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "Control.h"
#include "Matrix.h"
#include "NodeTables.h"
#include "ProcessExit.h"

namespace {

constexpr double MINUTES_PER_DAY = 1440.0;
constexpr int MIN_DURATION = 600; // the route-duration limit is never below this

std::string customerText(const char* what, int i) {
    std::ostringstream text;
    text << what << " of customer " << i;
    return text.str();
}

std::string windowText(const char* what, int pair, int i) {
    std::ostringstream text;
    text << "the " << what << " of window " << pair + 1 << " of customer " << i;
    return text.str();
}

std::string travelText(int from, int to) {
    std::ostringstream text;
    text << "the travel time from customer " << from << " to " << to;
    return text.str();
}

// Converts a non-negative real to int, saturating at the int limits.
int saturatedInt(double value) {
    if (!(value < static_cast<double>(INT_MAX)))
        return value != value ? 0 : INT_MAX;
    if (value < static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

template <typename T> T* newArray(int size, T init) {
    T* array = new T[size];
    for (int k = 0; k < size; k++)
        array[k] = init;
    return array;
}

} // namespace

// Reads the numbers of one instance file in order and ends the run with a
// message naming the file and the value expected when one cannot be read.
class Problem::Reader {
  public:
    Reader(std::istream& in, const std::string& fileName) : in_(in), fileName_(fileName) {}

    // what() describes the value for the message; it is only called on failure.
    template <typename T, typename Describe> T read(Describe what) {
        T value = 0;
        if (!(in_ >> value))
            failRead(what());
        return value;
    }
    int readInt(const std::string& what) {
        return read<int>([&] { return what; });
    }
    template <typename Describe> double readDouble(Describe what) { return read<double>(what); }

    [[noreturn]] void refuse(const std::string& why) const {
        std::cerr << "Error: instance file '" << fileName_ << "': " << why << std::endl;
        endProcess(2);
    }

  private:
    std::istream& in_;
    const std::string& fileName_;

    [[noreturn]] void failRead(const std::string& what) const {
        if (in_.bad()) // the stream itself failed, e.g. the name is a directory
            refuse("reading the file failed where " + what + " was expected");
        if (in_.eof())
            refuse("the file ends where " + what + " was expected");
        refuse("cannot read " + what + " (not a number in range)");
    }
};

// The customer records, kept per customer while the nodes are built, the
// file's travel times and the capacities, with the figures read off them.
struct Problem::Records {
    std::vector<int> demand, vehicle, visits, windows; // per customer; windows: pairs in use
    std::vector<double> start, end;                    // R rows of W pairs
    long long totVisits = 0;                           // the sum of the visit counts
    std::vector<double> file;                          // R x R travel times, row by row
    double maxDist = 0;                                // the largest travel time
    std::vector<int> capacities;                       // of vehicles 1 .. V
    int largestCapacity = 0;                           // the largest of them
    int nodes = 0; // the node count, once the overflow refusals have passed
};

Problem::Problem(Control& control)
    : Problem(control.getInputStream(), control.getService(), control.getInputFileName()) {
    if (const int minutes = control.getMaxDuration())
        duration = minutes;
    control.checkInstance(*this);
    control.startOutput();
}

Problem::Problem(std::istream& in, double serviceTime, const std::string& fileName) {
    service = serviceTime;
    read(in, fileName);
}

Problem::~Problem() {
    delete[] capacity;
    deleteMatrix(startTW);
    deleteMatrix(endTW);
    delete[] demand;
    delete[] vehicle;
    delete[] visits;
    delete[] numberOfTW;
    delete[] original;
    deleteMatrix(dummy);
    delete[] distDays;
    deleteMatrix(distanceMatrix);
}

void Problem::buildTables() const {
    tables_ = std::make_unique<const NodeTables>(*this);
}

double Problem::memoryNeed(double nodes, int windowPairs, int visitWidth, double windowsInUse) {
    const double pointer = sizeof(void*);
    const double matrices = nodes * nodes * sizeof(double) +
                            2 * nodes * windowPairs * sizeof(double) +
                            nodes * visitWidth * sizeof(int) + 4 * nodes * pointer;
    // demand, vehicle, visits, numberOfTW, original, distDays; the solution
    // model's node records and the list of windows in use.
    const double perNode = 6 * sizeof(int) + 64;
    return matrices + nodes * perNode + windowsInUse * 24;
}

void Problem::read(std::istream& in, const std::string& fileName) {
    Reader reader(in, fileName);
    if (in.fail())
        reader.refuse("cannot open or read the file");
    Records records;
    readHeader(reader);
    readRecords(reader, records);
    readMatrix(reader, records);
    readCapacities(reader, records);
    records.nodes = refuseOverflows(reader, records);
    allocate(records.nodes, records);
    buildVisitNodes(records);
    fillNodeMatrices(records);
    spaceDays(records.nodes);
    setLimits(records);
}

void Problem::readHeader(Reader& reader) {
    const int R = reader.readInt("the number of records R");
    const int V = reader.readInt("the number of vehicles V");
    const int W = reader.readInt("the number of window pairs W");
    if (R < 1 || V < 1 || W < 1) {
        std::ostringstream why;
        why << "R, V and W must be at least 1 (read " << R << ", " << V << ", " << W << ")";
        reader.refuse(why.str());
    }
    numberOfCustomers = R;
    numberOfVehicles = V;
    maxTW = W;
}

void Problem::readRecords(Reader& reader, Records& records) {
    maxVisits = 0;
    for (int i = 0; i < numberOfCustomers; i++)
        readRecord(reader, i, records);
}

void Problem::readRecord(Reader& reader, int i, Records& records) {
    const int V = numberOfVehicles;
    const int W = maxTW;
    const int number = reader.readInt(customerText("the record number", i));
    if (number != i) {
        std::ostringstream why;
        why << "record " << i << " is numbered " << number
            << "; records must be numbered 0 to R - 1 in order";
        reader.refuse(why.str());
    }
    records.demand.push_back(reader.readInt(customerText("the demand", i)));
    const int required = reader.readInt(customerText("the required vehicle", i));
    if (required < 0 || required > V) {
        std::ostringstream why;
        why << "customer " << i << " requires vehicle " << required << ", outside 0 to " << V;
        reader.refuse(why.str());
    }
    records.vehicle.push_back(required);
    const int v = reader.readInt(customerText("the visit count", i));
    if (i == 0 && v != 0)
        reader.refuse("the depot (record 0) must have a visit count of 0");
    if (i > 0 && v < 1)
        reader.refuse(customerText("the visit count", i) + " must be at least 1");
    records.visits.push_back(v);
    int T = 0;
    for (int pair = 0; pair < W; pair++) {
        records.start.push_back(reader.readDouble([&] { return windowText("start", pair, i); }));
        records.end.push_back(reader.readDouble([&] { return windowText("end", pair, i); }));
        if (records.end.back() != 0)
            T++;
    }
    if (v >= 2) {
        // The windows in use are shared out ceil(T / v) per visit; the last visit
        // takes the rest, which must not be negative. Every visit needs a window
        // of the record, so the nodes built never outnumber the pairs read.
        const long long k = static_cast<long long>(std::ceil(static_cast<double>(T) / v));
        if (v > T || k * (v - 1) > T) {
            std::ostringstream why;
            why << "customer " << i << " has " << v << " visits but only " << T
                << " window(s) in use to share among them";
            reader.refuse(why.str());
        }
    }
    records.windows.push_back(T);
    records.totVisits += v;
    if (v > maxVisits)
        maxVisits = v;
}

void Problem::readMatrix(Reader& reader, Records& records) {
    // Travel times between customers, row by row.
    // (Grown as read, so a header that promises more than the file holds fails
    // at the end of the file rather than on a huge allocation.)
    const int R = numberOfCustomers;
    for (int a = 0; a < R; a++)
        for (int b = 0; b < R; b++) {
            const double d = reader.readDouble([&] { return travelText(a, b); });
            records.file.push_back(d);
            if (d > records.maxDist)
                records.maxDist = d;
        }
}

void Problem::readCapacities(Reader& reader, Records& records) {
    // Capacities of vehicles 1 .. V; capacity[0] applies while no vehicle is named.
    const int V = numberOfVehicles;
    std::vector<int>& capacities = records.capacities;
    for (int k = 1; k <= V; k++) {
        std::ostringstream what;
        what << "the capacity of vehicle " << k;
        capacities.push_back(reader.readInt(what.str()));
    }
    int largestCapacity = capacities[0];
    for (int k = 2; k <= V; k++)
        if (capacities[k - 1] > largestCapacity)
            largestCapacity = capacities[k - 1];
    if (largestCapacity <= 0)
        reader.refuse("the largest vehicle capacity must be positive");
    records.largestCapacity = largestCapacity;
}

int Problem::refuseOverflows(Reader& reader, const Records& records) const {
    const int R = numberOfCustomers;
    const int W = maxTW;
    // A route's load is a sum of node demands: with the absolute demands of all
    // nodes (a customer counted once per visit) within the int range, no load
    // and no load plus one more demand can leave it.
    // (The sum stops once past the limit, so it cannot overflow itself.)
    long long absoluteDemand = std::llabs(static_cast<long long>(records.demand[0]));
    for (int i = 1; i < R && absoluteDemand <= INT_MAX; i++)
        absoluteDemand += std::llabs(static_cast<long long>(records.demand[i])) * records.visits[i];
    if (absoluteDemand > INT_MAX) {
        std::ostringstream why;
        why << "the absolute demands of all visits add up to more than " << INT_MAX
            << ", the largest route load this program can hold";
        reader.refuse(why.str());
    }

    // One node per visit.
    if (records.totVisits + 1 > INT_MAX / 50)
        reader.refuse("too many visits in all for this program");
    const int n = static_cast<int>(records.totVisits + 1);
    // Refused before anything is allocated when the machine cannot hold it.
    double windowsInUse = 0;
    for (const int T : records.windows)
        windowsInUse += T;
    const double need = memoryNeed(n, W, maxVisits > 1 ? maxVisits : 1, windowsInUse);
    const double memory = option_checks::availableMemory();
    if (memory > 0 && need > memory) {
        std::ostringstream why;
        why << "its " << n << " nodes (" << W << " window pairs each) need about "
            << option_checks::memoryText(need) << " of memory, more than the "
            << option_checks::memoryText(memory) << " this process may use";
        reader.refuse(why.str());
    }
    return n;
}

void Problem::allocate(int n, const Records& records) {
    const int V = numberOfVehicles;
    const int W = maxTW;
    capacity = new int[records.capacities.size() + 1];
    for (int k = 1; k <= V; k++)
        capacity[k] = records.capacities[k - 1];
    capacity[0] = capacity[1];
    startTW = newMatrix<double>(n, W, 0.0);
    endTW = newMatrix<double>(n, W, 0.0);
    demand = newArray<int>(n, 0);
    vehicle = newArray<int>(n, 0);
    visits = newArray<int>(n, 0);
    numberOfTW = newArray<int>(n, 0);
    original = newArray<int>(n, 0);
    distDays = newArray<int>(n, 0);
    distanceMatrix = newMatrix<double>(n, n, 0.0);
    const int dummyWidth = maxVisits > 1 ? maxVisits : 1;
    dummy = newMatrix<int>(n, dummyWidth, 0);
}

void Problem::buildVisitNodes(const Records& records) {
    const int R = numberOfCustomers;
    const int W = maxTW;
    for (int i = 0; i < R; i++) {
        demand[i] = records.demand[i];
        vehicle[i] = records.vehicle[i];
        visits[i] = records.visits[i];
        numberOfTW[i] = records.windows[i];
    }

    // Share the windows out among the visits.
    int q = 0;
    for (int i = 0; i < R; i++) {
        const int v = records.visits[i];
        const int T = records.windows[i];
        const double* recStart = &records.start[static_cast<std::size_t>(i) * W];
        const double* recEnd = &records.end[static_cast<std::size_t>(i) * W];
        if (v <= 1) {
            numberOfTW[i] = T;
            for (int pair = 0; pair < W; pair++) {
                startTW[i][pair] = recStart[pair];
                endTW[i][pair] = recEnd[pair];
            }
        } else {
            const int k = static_cast<int>(std::ceil(static_cast<double>(T) / v));
            int next = 0; // next pair of the record to hand out
            auto take = [&](int node, int count) {
                numberOfTW[node] = count;
                for (int w = 0; w < count; w++, next++) {
                    startTW[node][w] = recStart[next];
                    endTW[node][w] = recEnd[next];
                }
                for (int w = count; w < W; w++) {
                    startTW[node][w] = 0;
                    endTW[node][w] = 0;
                }
            };
            take(i, k);
            for (int visit = 1; visit < v; visit++) {
                const int e = R + q;
                q++;
                original[e] = i;
                demand[e] = demand[i];
                vehicle[e] = vehicle[i];
                visits[e] = visits[i];
                take(e, visit < v - 1 ? k : T - k * (v - 1));
            }
        }
        original[i] = i;
    }
}

void Problem::fillNodeMatrices(const Records& records) {
    const int R = numberOfCustomers;
    const int n = records.nodes;
    for (int a = 0; a < n; a++)
        for (int b = 0; b < n; b++)
            distanceMatrix[a][b] =
                records.file[static_cast<std::size_t>(original[a]) * R + original[b]];

    for (int a = 0; a < n; a++) {
        int m = 0;
        for (int b = 0; b < n; b++)
            if (sameCustomer(a, b))
                dummy[a][m++] = b;
    }
}

void Problem::spaceDays(int n) {
    // Day spacing: the customer's visits must be floor(horizon days / visits) apart,
    // provided its windows allow a chain of visits that far apart (the spacing is
    // added to a window start in minutes).
    const double horizonDays = endTW[0][0] / MINUTES_PER_DAY;
    for (int a = 0; a < n; a++) {
        if (visits[a] < 2) {
            distDays[a] = 0;
            continue;
        }
        const double r = horizonDays / visits[a];
        const double spacing = std::floor(r);
        const int nodes = visits[a];
        double S = startTW[a][0];
        bool chained = true;
        for (int idx = 0; idx < nodes && chained; idx++) {
            const int m = dummy[a][idx];
            chained = false;
            for (int z = 0; z < numberOfTW[m]; z++)
                if (endTW[m][z] > S + spacing) {
                    S = startTW[m][z];
                    chained = true;
                    break;
                }
        }
        const int days = chained ? saturatedInt(spacing) : 0;
        for (int idx = 0; idx < nodes; idx++)
            distDays[dummy[a][idx]] = days;
    }
}

void Problem::setLimits(const Records& records) {
    const int n = records.nodes;
    numberOfCustomers = n;

    const int d = saturatedInt(std::ceil(2 * records.maxDist));
    duration = d > MIN_DURATION ? d : MIN_DURATION;

    long long totalDemand = 0;
    for (int a = 0; a < n; a++)
        totalDemand += demand[a];
    const long long vehicles = totalDemand / records.largestCapacity;
    minVehicle = vehicles > INT_MAX   ? INT_MAX
                 : vehicles < INT_MIN ? INT_MIN
                                      : static_cast<int>(vehicles);
}
