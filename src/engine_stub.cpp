// engine_stub.cpp: keeps the engine library non-empty while its layers are young.
namespace quilve_engine_detail {
int engine_stub_anchor = 0;
}
