export function App() {
  return (
    <main data-testid="studio">
      <h1>morvelta</h1>
    </main>
  );
}
